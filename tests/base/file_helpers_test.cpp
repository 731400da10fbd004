// File helpers against a temporary folder: the safe write and its failures, text files
// opened and closed with their reports, path helpers, the safe joining of data-built
// names, the launcher and the purge of old run logs.
#include "base/console.h"
#include "base/file_helpers.h"
#include "base/run_log.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace valdore {
namespace {

using essai::lire;
using essai::poser;

bool console_contient(const std::string& texte) {
  const std::vector<std::string> lignes = lignes_console();
  return std::any_of(lignes.begin(), lignes.end(),
                     [&](const std::string& l) { return l.find(texte) != std::string::npos; });
}

// Makes every write beyond a few bytes fail (EFBIG) while it lives, even for root.
class LimiteTaille {
 public:
  // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, and only
  // when it is ignored does the write return EFBIG.
  explicit LimiteTaille(rlim_t octets) {
    ancien_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &ancienne_);
    // Starting from the current limits keeps the hard limit unchanged, so the destructor can raise
    // the soft one again without privileges.
    rlimit r = ancienne_;
    r.rlim_cur = octets;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  // Undone in reverse order: the limit is lifted while the signal is still ignored, so no write
  // can meet both the low limit and the default action.
  ~LimiteTaille() {
    setrlimit(RLIMIT_FSIZE, &ancienne_);
    std::signal(SIGXFSZ, ancien_signal_);
  }

 private:
  rlimit ancienne_{};
  void (*ancien_signal_)(int) = nullptr;
};

// Gives each test its own folder under /tmp and saves the log context, which is shared by the
// whole program, so that a test may replace its callbacks freely.
class FileHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a string literal.
    char modele[] = "/tmp/valdore_fichiers_XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dossier_ = modele;
    ancien_contexte_ = contexte_logs();
    vider_lignes_console();
  }
  void TearDown() override {
    contexte_logs() = ancien_contexte_;
    fixer_repertoire_base("");
    std::string commande = "rm -rf '" + dossier_ + "'";
    ASSERT_EQ(std::system(commande.c_str()), 0);
  }
  std::string chemin(const std::string& nom) const { return dossier_ + "/" + nom; }
  // Names in the folder, temporary files included.
  std::vector<std::string> contenu_dossier() const {
    std::vector<std::string> r = lister_fichiers(dossier_, "*");
    // Sorted so that comparisons with a written list don't depend on the order in which the folder
    // is read.
    std::sort(r.begin(), r.end());
    return r;
  }
  void ouvrir_competition(bool ouverte, const std::string& dossier = "") {
    // Both lambdas capture by value because they stay in the shared context after this call has
    // returned; TearDown then puts the saved context back.
    contexte_logs().competition_ouverte = [ouverte] { return ouverte; };
    contexte_logs().dossier_competition = [dossier] { return dossier; };
  }

  std::string dossier_;
  ContexteLogs ancien_contexte_;
};

TEST_F(FileHelpers, SafeWriteReplacesWholeFiles) {
  const std::string f = chemin("tireurs.txt");
  std::string erreur;
  ASSERT_TRUE(ecrire_fichier_sur(f, "premier", &erreur)) << erreur;
  EXPECT_EQ(lire(f), "premier");
  chmod(f.c_str(), 0640);
  // The length is given because the text holds a zero byte: 6 + 1 + 3 = 10. Built without it, the
  // string would stop at "second" and the test would no longer cover binary content.
  ASSERT_TRUE(ecrire_fichier_sur(f, std::string("second\0bin", 10), &erreur)) << erreur;
  EXPECT_EQ(lire(f), std::string("second\0bin", 10));
  struct stat s;
  ASSERT_EQ(stat(f.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0640u);  // the replaced file's permissions are kept
  EXPECT_EQ(contenu_dossier(), (std::vector<std::string>{"tireurs.txt"}));

  // A name as long as the system allows still gets its temporary file.
  const std::string long_nom = chemin(std::string(250, 'n') + ".txt");
  // The name has 250 + 4 = 254 characters, one below the usual Linux limit of 255, so a temporary
  // name made by simply adding a suffix to it would be refused.
  EXPECT_TRUE(ecrire_fichier_sur(long_nom, "x", &erreur)) << erreur;
  EXPECT_EQ(lire(long_nom), "x");
  // Removed so that the folder listing at the end holds tireurs.txt alone.
  std::remove(long_nom.c_str());

  // A name of another case that exists is the file replaced (folders from other systems).
  ASSERT_TRUE(ecrire_fichier_sur(chemin("TIREURS.TXT"), "troisieme", &erreur)) << erreur;
  EXPECT_EQ(lire(f), "troisieme");
  EXPECT_EQ(contenu_dossier(), (std::vector<std::string>{"tireurs.txt"}));
}

TEST_F(FileHelpers, FailedSafeWriteKeepsTheOldFile) {
  const std::string f = chemin("poules.txt");
  poser(f, "old content");
  std::string erreur;
  bool ecrit;
  {
    // The limit covers the whole process, so the inner block ends it before the checks below write
    // their own output. With 16 bytes allowed, the 1000-byte write cannot complete.
    LimiteTaille limite(16);
    ecrit = ecrire_fichier_sur(f, std::string(1000, 'n'), &erreur);
  }
  EXPECT_FALSE(ecrit);
  EXPECT_EQ(lire(f), "old content");
  // The error text names the file asked for, which is what a user can recognise.
  EXPECT_NE(erreur.find(f), std::string::npos) << erreur;
  EXPECT_EQ(contenu_dossier(), (std::vector<std::string>{"poules.txt"}));  // no temp left

  erreur.clear();
  EXPECT_FALSE(ecrire_fichier_sur(chemin("absent/x.txt"), "x", &erreur));
  EXPECT_FALSE(erreur.empty());
  // The error pointer is optional: a null one still gives a plain false.
  EXPECT_FALSE(ecrire_fichier_sur(chemin("absent/x.txt"), "x", nullptr));
}

TEST_F(FileHelpers, TextFilesWriteSafelyAndReadEveryLineEnd) {
  const std::string f = chemin("liste.txt");
  poser(f, "old");
  {
    FichierTexte t;
    ouvrir_ecriture_fichier(t, f);
    t.ecrire_ligne("un");
    t.ecrire("deux");
    EXPECT_EQ(lire(f), "old");  // nothing replaced before the close
    EXPECT_TRUE(fermer_fichier(t, "liste.txt"));
    EXPECT_FALSE(t.ouvert());
  }
  // ecrire_ligne ends its line with \r\n, while ecrire adds nothing, so the file ends right after
  // "deux".
  EXPECT_EQ(lire(f), "un\r\ndeux");

  // Mixes the three line ends: \r\n counts as one end, and a lone \n or \r as one each. The two
  // \r\n in a row give the empty fifth line, and "e" counts although nothing ends it.
  poser(f, "a\r\nb\nc\rd\r\n\r\ne");
  FichierTexte t;
  ouvrir_lecture(t, f);
  std::vector<std::string> lignes;
  std::string l;
  while (t.lire_ligne(l)) lignes.push_back(l);
  EXPECT_EQ(lignes, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(t.fin());
  EXPECT_TRUE(fermer_fichier(t, "liste.txt"));

  // Reading finds a name of another case; the rest can be taken as bytes.
  poser(chemin("Options.OPT"), "x\r\nreste\x01");
  // The same object is opened again after its close, here with a name that differs from the file's
  // only by case.
  ouvrir_lecture(t, chemin("options.opt"));
  ASSERT_TRUE(t.lire_ligne(l));
  EXPECT_EQ(l, "x");
  EXPECT_FALSE(t.fin());
  // The rest starts just after the line end already consumed, and the control byte comes through
  // unchanged.
  EXPECT_EQ(t.lire_reste(), "reste\x01");
  fermer_fichier(t, "options.opt");
}

TEST_F(FileHelpers, UnfinishedOrFailedWritesKeepTheOldFile) {
  const std::string f = chemin("tableauA.txt");
  poser(f, "old");
  {
    FichierTexte t;
    ouvrir_ecriture_fichier(t, f);
    t.ecrire("half of it");
    // Left without closing (an error in the middle of a save).
  }
  EXPECT_EQ(lire(f), "old");
  EXPECT_EQ(contenu_dossier(), (std::vector<std::string>{"tableauA.txt"}));

  bool ferme;
  {
    FichierTexte t;
    ouvrir_ecriture_fichier(t, f);
    // Set after the opening, so that it is the writing that fails and not the opening. The failure
    // has to show in the result of fermer_fichier, the last point at which the old file can still
    // be kept.
    LimiteTaille limite(8);
    t.ecrire(std::string(100000, 'z'));
    ferme = fermer_fichier(t, "tableauA.txt");
  }
  EXPECT_FALSE(ferme);
  EXPECT_EQ(lire(f), "old");
  EXPECT_EQ(contenu_dossier(), (std::vector<std::string>{"tableauA.txt"}));
  // The report carries the system error number and the label passed to fermer_fichier, not the
  // full path.
  EXPECT_TRUE(
      console_contient("ERROR " + std::to_string(EFBIG) + " while closing file tableauA.txt"));

  // The lock file's close failures are not reported.
  vider_lignes_console();
  {
    FichierTexte t;
    ouvrir_ecriture_fichier(t, chemin("etat.txt"));
    LimiteTaille limite(8);
    t.ecrire(std::string(100000, 'z'));
    ferme = fermer_fichier(t, "etat.txt");
  }
  // Only the console report is left out for etat.txt; the caller still gets false.
  EXPECT_FALSE(ferme);
  EXPECT_FALSE(console_contient("while closing file"));
}

// A file rewritten at every start (the settings) with the bytes it holds: nothing is made in
// its folder, not even a temporary file removed after. With other bytes it is replaced whole;
// a write that fails at closing keeps the old file and leaves no temporary file.
TEST_F(FileHelpers, AnUnchangedRewriteMakesNoTemporaryFile) {
  const std::string f = chemin("options.opt");
  poser(f, "(def options)\r\n");
  struct stat avant {};
  ASSERT_EQ(stat(f.c_str(), &avant), 0);
  // A listing taken afterwards would miss a temporary file made and then removed, whereas inotify
  // keeps a record of it. Non-blocking, so that reading an empty queue returns -1 and ends the
  // loop below instead of waiting forever.
  const int veille = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(veille, 0);
  // Watches names that appear or go, not writes into an existing file.
  ASSERT_GE(inotify_add_watch(veille, dossier_.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE), 0);
  // Returns the number of bytes read, not of events, so only zero or more than zero has a meaning.
  // Reading also empties the queue: each call reports what happened since the previous one.
  auto evenements = [veille] {
    alignas(inotify_event) char tampon[4096];
    ssize_t n = 0, total = 0;
    while ((n = ::read(veille, tampon, sizeof tampon)) > 0) total += n;
    return total;
  };
  // Goes through the whole cycle of opening, writing and closing; the result is that of the close,
  // where a failed write shows.
  auto reecrire = [&](const std::string& texte) {
    FichierTexte t;
    ouvrir_ecriture_fichier(t, f, ModeEcriture::sure_si_change);
    EXPECT_TRUE(t.ouvert());
    t.ecrire(texte);
    return fermer_fichier(t, "options.opt");
  };

  EXPECT_TRUE(reecrire("(def options)\r\n"));
  EXPECT_EQ(evenements(), 0) << "the unchanged rewrite made or removed a file in the folder";
  struct stat apres {};
  ASSERT_EQ(stat(f.c_str(), &apres), 0);
  // The same inode means that the file itself stayed in place, not that an identical copy was
  // renamed over it.
  EXPECT_EQ(apres.st_ino, avant.st_ino);

  EXPECT_TRUE(reecrire("(def options\r\n langue fra)\r\n"));
  EXPECT_GT(evenements(), 0);
  EXPECT_EQ(lire(f), "(def options\r\n langue fra)\r\n");
  EXPECT_EQ(contenu_dossier(), (std::vector<std::string>{"options.opt"}));

  bool ecrit;
  {
    LimiteTaille limite(8);
    // Here the limit is already in force at the opening, since reecrire does all its steps under
    // it.
    ecrit = reecrire(std::string(100000, 'o'));
  }
  EXPECT_FALSE(ecrit);
  EXPECT_EQ(lire(f), "(def options\r\n langue fra)\r\n");
  EXPECT_EQ(contenu_dossier(), (std::vector<std::string>{"options.opt"}));
  ::close(veille);
}

TEST_F(FileHelpers, DirectWriteCreatesTheFileAtOnce) {
  const std::string f = chemin("droit.txt");
  FichierTexte t;
  ouvrir_ecriture_fichier(t, f, ModeEcriture::directe);
  // Checked before the close: in direct mode the file appears under its own name at once, while
  // the default mode leaves the target alone until fermer_fichier.
  EXPECT_TRUE(fichier_existe(f));
  t.ecrire_ligne("held");
  EXPECT_TRUE(fermer_fichier(t, "droit.txt"));
  EXPECT_EQ(lire(f), "held\r\n");
}

TEST_F(FileHelpers, LinesOfATextFile) {
  poser(chemin("Lignes.TXT"), "un\r\ndeux\ntrois\rquatre");
  // The line already present shows that lire_lignes adds to the vector and doesn't clear it.
  std::vector<std::string> lignes{"avant"};
  // Appended; every line end; a name of another case is found.
  EXPECT_TRUE(lire_lignes(chemin("lignes.txt"), lignes));
  EXPECT_EQ(lignes, (std::vector<std::string>{"avant", "un", "deux", "trois", "quatre"}));
  // A missing file: false, reported as an open failure, nothing added.
  vider_lignes_console();
  EXPECT_FALSE(lire_lignes(chemin("absent.txt"), lignes));
  EXPECT_EQ(lignes.size(), 5u);
  EXPECT_TRUE(console_contient("while opening(read) file " + chemin("absent.txt")));
  // A folder cannot be read as lines.
  creer_dossier(chemin("dossier.txt"));
  // Linux lets a folder be opened for reading and refuses only the read itself, so a successful
  // open is not enough to return true.
  EXPECT_FALSE(lire_lignes(chemin("dossier.txt"), lignes));
}

TEST_F(FileHelpers, OpenFailuresAreReportedThenRaised) {
  // Every case raises; the last field only says whether the console gets a line as well. compe.vdw
  // appears twice because its failure is reported only while a competition is open, whereas
  // tireurs.txt is reported even with none open.
  struct Cas {
    std::string nom;
    bool competition;
    bool erreur_console;
  } cas[] = {
      {"options.opt", false, false}, {"droit.txt", true, false}, {"etat.txt", true, false},
      {"compe.vdw", false, false},   {"compe.vdw", true, true},  {"tireurs.txt", false, true},
  };
  for (const Cas& c : cas) {
    ouvrir_competition(c.competition);
    vider_lignes_console();
    FichierTexte t;
    try {
      ouvrir_lecture(t, chemin(c.nom));
      ADD_FAILURE() << c.nom << " opened";
    } catch (const erreur_fichier& e) {
      EXPECT_EQ(e.code(), ENOENT);
      EXPECT_NE(e.message().find("while opening(read) file " + chemin(c.nom)), std::string::npos);
    }
    // The space after "ERROR" matters: it matches the form with a number, "ERROR 2 while
    // opening...", and not the "ERROR: " prefix of ordinary messages.
    EXPECT_EQ(console_contient("ERROR "), c.erreur_console) << c.nom;
    if (c.erreur_console) {
      EXPECT_TRUE(console_contient("while opening(read) file " + chemin(c.nom)));
    }
  }

  // The quiet names differ from those for reading: run.log is among them, and x.opt shows that the
  // .opt extension alone doesn't silence a report. The missing "absent" folder is what makes each
  // opening fail.
  struct CasEcriture {
    std::string nom;
    bool erreur_console;
  } ecritures[] = {{"run.log", false}, {"droit.txt", false}, {"etat.txt", false}, {"x.opt", true}};
  for (const CasEcriture& c : ecritures) {
    vider_lignes_console();
    FichierTexte t;
    EXPECT_THROW(ouvrir_ecriture_fichier(t, chemin("absent/" + c.nom)), erreur_fichier) << c.nom;
    EXPECT_EQ(console_contient("ERROR "), c.erreur_console) << c.nom;
    // Direct mode raises the same type. Its console output is not checked, as the line of the
    // previous attempt may still be there.
    EXPECT_THROW(ouvrir_ecriture_fichier(t, chemin("absent/" + c.nom), ModeEcriture::directe),
                 erreur_fichier);
  }
  // An unopened file closes quietly.
  FichierTexte t;
  EXPECT_TRUE(fermer_fichier(t, "rien"));
}

TEST_F(FileHelpers, PathParts) {
  // The cut is made at the last separator of either kind, which is dropped: "a\b/c" gives "a\b"
  // and "c". Without a separator the folder is empty, and after a final one the name is empty.
  struct Cas {
    std::string chemin, repertoire, nom;
  } cas[] = {
      {"C:\\a\\b.txt", "C:\\a", "b.txt"},    {"b.txt", "", "b.txt"},
      {"/home/x/y.vdw", "/home/x", "y.vdw"}, {"a\\b/c", "a\\b", "c"},
      {"dossier\\", "dossier", ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(repertoire_de(c.chemin), c.repertoire) << c.chemin;
    EXPECT_EQ(nom_de_fichier(c.chemin), c.nom) << c.chemin;
  }
  EXPECT_EQ(apres_dernier("a.b.c", '.'), "c");
  // When the separator is absent the whole text comes back, not an empty one.
  EXPECT_EQ(apres_dernier("abc", '.'), "abc");
}

TEST_F(FileHelpers, RelativeAndAbsolutePaths) {
  // The final slash is dropped, so joining a relative path adds exactly one. The base is global
  // and is reset in TearDown.
  fixer_repertoire_base("/opt/Valdore/");
  EXPECT_EQ(repertoire_base(), "/opt/Valdore");
  // A drive, a leading backslash or a leading slash marks a path as absolute, and it is returned
  // untouched, backslashes included. Only a path joined to the base has its backslashes turned
  // into slashes, and an empty path stays empty.
  struct Cas {
    std::string chemin, absolu;
  } cas[] = {
      {"C:\\x\\y.txt", "C:\\x\\y.txt"},
      {"\\x\\y.txt", "\\x\\y.txt"},
      {"/srv/y.txt", "/srv/y.txt"},
      {"x\\y.txt", "/opt/Valdore/x/y.txt"},
      {"Competitions/Paris/a.vdw", "/opt/Valdore/Competitions/Paris/a.vdw"},
      {"", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(chemin_absolu(c.chemin), c.absolu) << c.chemin;

  EXPECT_EQ(chemin_relatif("/opt/Valdore/Competitions/a.vdw"), "Competitions/a.vdw");
  EXPECT_EQ(chemin_relatif("/OPT/valdore/x.txt"), "x.txt");  // case ignored
  // The base must be followed by a separator to count: "ValdoreBis" merely begins with the same
  // letters. The base folder itself, below, is not shortened either.
  EXPECT_EQ(chemin_relatif("/opt/ValdoreBis/x.txt"), "/opt/ValdoreBis/x.txt");
  EXPECT_EQ(chemin_relatif("/opt/Valdore"), "/opt/Valdore");
  EXPECT_EQ(chemin_relatif("/elsewhere/x.txt"), "/elsewhere/x.txt");
  // Under the base the two functions undo each other, so a path stored in relative form leads back
  // to the same file.
  EXPECT_EQ(chemin_absolu(chemin_relatif("/opt/Valdore/Competitions/a.vdw")),
            "/opt/Valdore/Competitions/a.vdw");

  // The open competition's folder is cut after its COMPETITIONS part, so "Paris2024/sub" goes and
  // the new name is put beside Paris2024, not inside it.
  ouvrir_competition(true, "/data/Valdore/COMPETITIONS/Paris2024/sub");
  EXPECT_EQ(chemin_absolu_competitions("Paris2024-BAK"),
            "/data/Valdore/COMPETITIONS/Paris2024-BAK");
  EXPECT_EQ(chemin_absolu_competitions("a\\b"), "/data/Valdore/COMPETITIONS/a/b");
  EXPECT_EQ(chemin_absolu_competitions("/abs/x"), "/abs/x");
  // The word has to be a whole folder name. "MyCompetitionsX" only contains it, so no root is
  // found and the name comes back as given.
  ouvrir_competition(true, "/data/MyCompetitionsX/Paris");
  EXPECT_EQ(chemin_absolu_competitions("Paris-BAK"), "Paris-BAK");
  ouvrir_competition(false, "");
  EXPECT_EQ(chemin_absolu_competitions("Paris-BAK"), "Paris-BAK");
}

TEST_F(FileHelpers, DataBuiltNamesStayInTheirFolder) {
  // Dots are refused only when they are the whole name, so "..x" and "a..b" pass. Separators of
  // both systems, a colon, control characters and a zero byte are refused wherever they stand; the
  // explicit length 3 keeps the zero byte in the last case.
  struct Cas {
    std::string nom;
    bool accepte;
  } cas[] = {
      {"tableauA1.txt", true},
      {"poule 3.txt", true},
      {"..x", true},
      {"a..b", true},
      {"..", false},
      {".", false},
      {"", false},
      {"../etat.txt", false},
      {"a/b", false},
      {"a\\b", false},
      {"c:x", false},
      {"a\tb", false},
      {"a\nb", false},
      {std::string("a\0b", 3), false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(nom_sans_chemin(c.nom), c.accepte) << c.nom;
    if (c.accepte) {
      EXPECT_EQ(chemin_dans(dossier_, c.nom), dossier_ + "/" + c.nom);
    } else {
      // A refused name raises instead of returning some path, so a caller cannot go on with it by
      // accident.
      EXPECT_THROW(chemin_dans(dossier_, c.nom), erreur_gene) << c.nom;
    }
  }
}

TEST_F(FileHelpers, CreatesOneFolderLevel) {
  EXPECT_TRUE(creer_repertoire_si_absent(chemin("log")));
  EXPECT_TRUE(dossier_existe(chemin("log")));
  // A folder that already exists counts as success, but a plain file holding the name, as tested
  // below, does not.
  EXPECT_TRUE(creer_repertoire_si_absent(chemin("log")));
  // Fails because the parent "a" is missing: only the last level is ever created.
  EXPECT_FALSE(creer_repertoire_si_absent(chemin("a/b")));
  poser(chemin("fichier"), "x");
  EXPECT_FALSE(creer_repertoire_si_absent(chemin("fichier")));
}

TEST_F(FileHelpers, LaunchesThroughTheDesktopNeverAShell) {
  essai::GardeServices garde;
  BureauEnregistreur bureau_test;
  // The recording desktop takes the place of the installed one, so the checks read the requests
  // lancer made from its two lists, documents and processes.
  installer_bureau(&bureau_test);

  EXPECT_TRUE(lancer("https://example.org/live", "", "", ModeAffichage::normal));
  poser(chemin("classement.pdf"), "%PDF");
  EXPECT_TRUE(lancer("classement.pdf", "", dossier_));  // found in the folder
  ASSERT_EQ(bureau_test.documents().size(), 2u);
  EXPECT_EQ(bureau_test.documents()[0], "https://example.org/live");
  EXPECT_EQ(bureau_test.documents()[1], chemin("classement.pdf"));

  const std::string programme = chemin("outil.sh");
  poser(programme, "#!/bin/sh\n");
  // Made executable, the script is expected among the processes, whereas the PDF above was
  // expected among the documents.
  chmod(programme.c_str(), 0755);
  // Arguments are split at spaces, and quotes keep "deux mots" together and are then removed. The
  // semicolon and what follows arrive as ordinary arguments, six in all, because no shell reads
  // the line.
  EXPECT_TRUE(lancer(programme, "-x \"deux mots\" ; rm -rf /", dossier_));
  ASSERT_EQ(bureau_test.processus().size(), 1u);
  EXPECT_EQ(bureau_test.processus()[0].programme, programme);
  EXPECT_EQ(bureau_test.processus()[0].arguments,
            (std::vector<std::string>{"-x", "deux mots", ";", "rm", "-rf", "/"}));
  EXPECT_EQ(bureau_test.processus()[0].dossier_travail, dossier_);

  // Each part is limited to 255 characters.
  EXPECT_TRUE(lancer(programme, std::string(300, 'p'), dossier_));
  EXPECT_EQ(bureau_test.processus()[1].arguments,
            (std::vector<std::string>{std::string(255, 'p')}));
  EXPECT_FALSE(lancer("", "", ""));
}

TEST_F(FileHelpers, PurgeOfOldRunLogs) {
  // Today is 15 March 2024: the limit is 20240214.
  const DateHeure aujourdhui{2024, 3, 15};
  // A name must begin with "valdore" in whatever case, hold an eight-digit date and end in .log to
  // be considered. The date must be strictly before the limit: 20240213 goes and 20240214 stays.
  // Names without a full date, such as the one with seven digits, are kept however old the file
  // is.
  struct Cas {
    std::string nom;
    bool supprime;
  } cas[] = {
      {"ValdoreXX20240101_10-00.log", true},  // the run logs' own name
      {"valdore20240101_10-00_Cyrano.log", true},
      {"VALDOREXX20240213_23-59_Aux.log", true},
      {"ValdoreXX20240214_08-00.log", false},  // exactly 30 days old
      {"ValdoreXX20240301_08-00.log", false},
      {"ValdoreXXabcdefgh.log", false},
      {"ValdoreX2024010.log", false},
      {"valdore20240101.txt", false},
      {"other20240101.log", false},
      {"rapport.log", false},
  };
  for (const Cas& c : cas) poser(chemin(c.nom), "x");
  // The date of the name counts, never the file's time.
  utimbuf ancien{0, 0};
  // The kept log gets a file time of 1970, so a purge that looked at file times would delete it
  // and fail the check below.
  utime(chemin("ValdoreXX20240301_08-00.log").c_str(), &ancien);
  purger_logs(dossier_, aujourdhui);
  for (const Cas& c : cas) EXPECT_EQ(!fichier_existe(chemin(c.nom)), c.supprime) << c.nom;

  // Without arguments: the run-log folder, against the clock's day.
  const std::string ancien_dossier = dossier_logs();
  fixer_dossier_logs(dossier_);
  // On 20 April the limit moves to 21 March, so the log of 1 March, kept by the first purge, now
  // has to go.
  HorlogeManuelle h(DateHeure{2024, 4, 20, 9, 0, 0, 0});
  installer_horloge(&h);
  purger_logs();
  // The clock was installed by address and h is local to this test, so it is taken out before h is
  // destroyed. The log folder is put back too, ahead of the checks.
  installer_horloge(nullptr);
  fixer_dossier_logs(ancien_dossier);
  EXPECT_FALSE(fichier_existe(chemin("ValdoreXX20240301_08-00.log")));
  // Has no date in its name, so a later day changes nothing for it.
  EXPECT_TRUE(fichier_existe(chemin("rapport.log")));
  // A missing folder is no error.
  purger_logs(chemin("absent"), aujourdhui);
}

}  // namespace
}  // namespace valdore
