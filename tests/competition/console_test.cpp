// The console, traces, the run log, the journal, the action history and the diagnostic text
// of values.
#include "base/console.h"
#include "base/journal.h"
#include "base/run_log.h"
#include "base/scrambler.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_diagnostics.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "support/shown_dialogs.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// Exercises the console, traces, run log, journal, action history and value texts, and compares
// what they produce with exact expected lines or file bytes. The Journaux fixture points their
// process-wide state at a temp folder, a recording panel, recorded dialogs and a clock that stands
// still unless a test moves it, which is why stamps can be written as literals. Historique adds a
// competition object on top, while Diagnostic works on values without that set-up. Since the state
// outlives each test, whatever a test changes must be put back by TearDown or by the test itself.
std::string lire_fichier(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  // A file that cannot be opened reads as an empty string, so a missing file shows up as a text
  // difference and not as an exception.
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Replaces any existing content. Binary mode keeps "\r\n" as written on every platform, and the
// temporary stream closes at the end of the statement, so a read on the next line sees the whole
// text.
void ecrire_fichier(const fs::path& p, const std::string& contenu) {
  std::ofstream(p, std::ios::binary) << contenu;
}

// A panel that records what the console asks of it.
class PanneauEnregistre : public PanneauConsole {
 public:
  // Levels in the order they were applied, so a test can check the sequence of flashes and not
  // just the last colour.
  std::vector<int> couleurs;
  int hauteur = 0;
  int vidages = 0;
  void colorer(int niveau) override { couleurs.push_back(niveau); }
  void hauteur_minimale(int pixels) override { hauteur = pixels; }
  void vider() override { ++vidages; }
};

// A manual clock at 8 November 2022 10:00:00, a temp folder for the logs and the competition,
// an open competition whose status line is "Minute 3", and an empty console.
class Journaux : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps two runs on the same machine out of each other's folder.
    dossier_ = fs::temp_directory_path() / ("valdore_logs_" + std::to_string(rd()));
    fs::create_directories(dossier_ / "compe");
    installer_horloge(&horloge_);
    fixer_dossier_logs((dossier_ / "log").string());
    ContexteLogs& c = contexte_logs();
    // The copy must be taken before the lines below change the context. Putting it back in
    // TearDown also drops the lambdas that hold this fixture's address.
    sauve_ = c;
    // Reads the member at each call, so a test can close or reopen the competition midway just by
    // changing ouverte_.
    c.competition_ouverte = [this] { return ouverte_; };
    c.dossier_competition = [this] { return (dossier_ / "compe").string(); };
    c.role_auxiliaire = [this] { return role_; };
    c.ligne_etat = [] { return std::string("Minute 3"); };
    c.nom_version_programme = "Valdore 0.1";
    c.nom_ordinateur = "piste-1";
    installer_panneau_console(&panneau_);
    installer_dialogues(&dialogues_);
    effacer_dialogues_affiches();
    remettre_console();
  }
  // The panel, the dialogs and the clock are members of the fixture, so they are uninstalled here,
  // before the object is destroyed. The console is reset first, while the panel is still in place.
  void TearDown() override {
    remettre_console();
    installer_dialogues(nullptr);
    installer_panneau_console(nullptr);
    // Makes the next test start its own log file and not go on with one in the folder removed
    // below.
    oublier_log_execution();
    contexte_logs() = sauve_;
    installer_horloge(nullptr);
    // With an error code, a failed clean-up does not throw out of TearDown.
    std::error_code ec;
    fs::permissions(dossier_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dossier_, ec);
  }
  static void remettre_console() {
    effacer_console();
    vider_lignes_console();
    vider_journal();
    fixer_mode_developpement(false);
    fixer_copie_traces_aide(false);
    installer_sortie_aide(nullptr);
    fixer_liste_traces("");
    // Called for its side effect: reading the flag clears it, so a red track line from one test is
    // not seen by the next.
    prendre_console_piste_rouge();
  }
  // The lines of this run's log file after its session line.
  std::vector<std::string> lignes_log() const {
    // Text after the last "\r\n" is dropped, so an unfinished line does not count. For
    // "S\r\na\r\n" the breaks are found at 1 and 4, giving "S" and "a", and the session line "S"
    // is then removed.
    std::string t = lire_fichier(chemin_log_execution());
    std::vector<std::string> r;
    size_t debut = 0;
    for (size_t p = t.find("\r\n"); p != std::string::npos; p = t.find("\r\n", debut)) {
      r.push_back(t.substr(debut, p - debut));
      debut = p + 2;
    }
    // The check matters when no log was written: erasing from an empty vector is undefined.
    if (!r.empty()) r.erase(r.begin());
    return r;
  }
  fs::path dossier_;
  HorlogeManuelle horloge_;
  ContexteLogs sauve_;
  PanneauEnregistre panneau_;
  DialoguesEnregistres dialogues_;
  bool ouverte_ = true;
  // Goes into the log file name: 0 adds nothing, 2 adds "_AuxSend".
  int role_ = 0;
};

// ---- console ----

TEST_F(Journaux, ConsoleLinesAreStampedAndCut) {
  // 300 characters are cut into 130 + 130 + 40. The first piece carries the time, the others a
  // four-space indent.
  console_ecrire("", std::string(300, 'a'));
  // "\r\n" counts as one break and a lone "\r" as another, so this gives three lines and no empty
  // one.
  console("un\r\ndeux\rtrois");
  // An empty text adds no line.
  console("");
  const std::vector<std::string> attendu = {
      "10:00:00 " + std::string(130, 'a'),
      "    " + std::string(130, 'a'),
      "    " + std::string(40, 'a'),
      "10:00:00 un",
      "    deux",
      "    trois",
  };
  EXPECT_EQ(prendre_console_attente(), attendu);
  // Taking the pending lines empties that queue, but the list behind lignes_console keeps them.
  EXPECT_TRUE(prendre_console_attente().empty());
  EXPECT_EQ(lignes_console(), attendu);
}

TEST_F(Journaux, ConsoleQueueKeepsItsLastFiftyLines) {
  for (int i = 0; i < 60; ++i) console("ligne " + std::to_string(i));
  std::vector<std::string> l = prendre_console_attente();
  ASSERT_EQ(l.size(), LIGNES_CONSOLE_MAX);
  EXPECT_EQ(l.front(), "10:00:00 ligne 10");
  EXPECT_EQ(l.back(), "10:00:00 ligne 59");
}

TEST_F(Journaux, LevelsFollowTheWorstMessageAndErrorsFlash) {
  struct Cas {
    const char* texte;
    int en_attente;
  } cas[] = {
      {"tout va bien", AUCUN_NIVEAU},    {"Warning: disque presque plein", NIVEAU_AQUA},
      {"### attention", NIVEAU_FUCHSIA}, {"Une ERREUR est survenue", NIVEAU_FUCHSIA},
      {"error", NIVEAU_FUCHSIA},
  };
  for (const Cas& c : cas) {
    // Clears the level left by the previous case, since a pending level would otherwise influence
    // the next one.
    effacer_console();
    console(c.texte);
    EXPECT_EQ(niveau_console_en_attente(), c.en_attente) << c.texte;
  }
  // A warning does not lower an error; each new error flashes fuchsia, red, fuchsia ...
  effacer_console();
  // Clearing the console itself applies white to the panel, so the record is emptied after it.
  panneau_.couleurs.clear();
  console("error 1");
  console("warn");
  appliquer_couleur_console();
  EXPECT_EQ(niveau_console_courant(), NIVEAU_FUCHSIA);
  EXPECT_EQ(panneau_.hauteur, 150);
  niveau_console(NIVEAU_ROUGE);
  appliquer_couleur_console();
  // The current colour is red, so this error asks for fuchsia; "error 3" then finds fuchsia and
  // asks for red.
  console("error 2");
  appliquer_couleur_console();
  console("error 3");
  console("error 4");  // a level is pending already: nothing changes
  appliquer_couleur_console();
  appliquer_couleur_console();  // nothing pending: no colour applied
  // One entry per effective call: "error 1", the explicit red, "error 2", "error 3". The final
  // call adds none.
  const std::vector<int> attendu = {NIVEAU_FUCHSIA, NIVEAU_ROUGE, NIVEAU_FUCHSIA, NIVEAU_ROUGE};
  EXPECT_EQ(panneau_.couleurs, attendu);
  effacer_console();
  EXPECT_EQ(niveau_console_courant(), NIVEAU_BLANC);
  // White reaches the panel directly, without a call to appliquer_couleur_console.
  EXPECT_EQ(panneau_.couleurs.back(), NIVEAU_BLANC);
}

TEST_F(Journaux, ColouredLinesSplitAtBarsAndRedIsAtOnce) {
  // Quotes and the blanks around each piece are removed. The bar at the end yields a third, empty
  // piece that still becomes a line, and these stamps have no seconds.
  console_couleur(COULEUR_NOIRE, " \"un\" | deux|");
  const std::vector<std::string> attendu = {"10:00 un", "10:00 deux", "10:00 "};
  EXPECT_EQ(prendre_console_attente(), attendu);
  EXPECT_EQ(niveau_console_en_attente(), AUCUN_NIVEAU);
  console_couleur(COULEUR_ROUGE, "panne");
  EXPECT_EQ(niveau_console_en_attente(), NIVEAU_ROUGE);
  // Track lines have their own queue and red flag: "panne" above does not appear among them.
  console_piste(COULEUR_ROUGE, "piste 3 | hors ligne");
  EXPECT_TRUE(prendre_console_piste_rouge());
  EXPECT_FALSE(prendre_console_piste_rouge());
  const std::vector<std::string> piste = {"10:00 piste 3", "10:00 hors ligne"};
  EXPECT_EQ(prendre_console_piste_attente(), piste);
}

TEST_F(Journaux, LinesFromOtherThreadsAreNeitherLostNorTorn) {
  std::atomic<bool> fini{false};
  size_t pris = 0;
  std::thread videur([&] {
    while (!fini) pris += prendre_console_attente().size();
  });
  std::vector<std::thread> ecrivains;
  for (int t = 0; t < 4; ++t)
    ecrivains.emplace_back([t] {
      for (int i = 0; i < 300; ++i)
        console("fil " + std::to_string(t) + " ligne " + std::to_string(i));
    });
  // The writers are joined before the flag is set, so the draining thread competes with them for
  // their whole run.
  for (std::thread& e : ecrivains) e.join();
  fini = true;
  videur.join();
  std::vector<std::string> toutes = lignes_console();
  // 4 threads x 300 lines. The count uses the full list because the pending queue is capped and is
  // being drained meanwhile.
  EXPECT_EQ(toutes.size(), 1200u);
  // A starts-with test: a torn or mixed line would not begin with the stamp and "fil ". The order
  // between threads is not checked.
  for (const std::string& l : toutes) EXPECT_EQ(l.rfind("10:00:00 fil ", 0), 0u) << l;
}

TEST_F(Journaux, TracesAndDeveloperTraces) {
  tracer(std::string(450, 'x'));
  ASSERT_EQ(lignes_log().size(), 1u);
  // The log keeps 400 characters of a trace, the console 200, each followed by " ...".
  EXPECT_EQ(lignes_log()[0], "10:00:00 " + std::string(400, 'x') + " ...");
  std::vector<std::string> c = prendre_console_attente();
  ASSERT_EQ(c.size(), 2u);
  // The console text is 204 characters with its ending, so it wraps into 130 and 74; substr(4)
  // removes the indent to join them again.
  EXPECT_EQ(c[0] + c[1].substr(4), "10:00:00 " + std::string(200, 'x') + " ...");
  // Developer traces only in development mode, copied to the help window when asked.
  dvpt("cache");
  EXPECT_TRUE(prendre_console_attente().empty());
  std::vector<std::string> aide;
  // The callback refers to a local list, so it must not be called once the test body has ended;
  // remettre_console removes it in TearDown.
  installer_sortie_aide([&](const std::string& t) { aide.push_back(t); });
  fixer_mode_developpement(true);
  fixer_copie_traces_aide(true);
  dvpt("visible");
  EXPECT_EQ(prendre_console_attente(), std::vector<std::string>{"10:00:00 DVPT: visible"});
  // The help window receives the bare text, without the stamp or the "DVPT: " prefix.
  EXPECT_EQ(aide, std::vector<std::string>{"visible"});
  // Named traces.
  fixer_liste_traces("|opencompe|");
  // This name is not between the bars of the list, so nothing is printed for it.
  tracer_si("datareceived", "non");
  tracer_si("opencompe", "oui");
  EXPECT_EQ(prendre_console_attente(), std::vector<std::string>{"10:00:00 oui"});
}

TEST_F(Journaux, ErrorsGoToLogConsoleAndJournal) {
  horloge_.fixer_date_heure(DateHeure{2022, 11, 8, 10, 0, 7, 0});
  erreur_console("ERROR while closing file a.txt");
  // The status line is added in the log and the journal, but not on the console.
  EXPECT_EQ(lignes_log(),
            std::vector<std::string>{"10:00:07 ERROR while closing file a.txt Minute 3"});
  EXPECT_EQ(prendre_console_attente(),
            std::vector<std::string>{"10:00:07 ERROR while closing file a.txt"});
  journal_info("OK: XML");
  const std::vector<std::string> attendu = {
      "2022-11-08_10:00:07 ERR:ERROR while closing file a.txt | Minute 3",
      "2022-11-08_10:00:07 OK: XML | Minute 3"};
  // Looks at the entries without removing them; the calls below take them oldest first and return
  // false once none is left.
  EXPECT_EQ(entrees_journal(), attendu);
  std::string e;
  ASSERT_TRUE(prendre_entree_journal(e));
  EXPECT_EQ(e, attendu[0]);
  ASSERT_TRUE(prendre_entree_journal(e));
  EXPECT_FALSE(prendre_entree_journal(e));
}

// ---- diagnostic texts ----

class Diagnostic : public TestValeurs {};

TEST_F(Diagnostic, ObjectsShowOnlyTheirIdentityAndPasswordsAreMasked) {
  Alo* club = creer_objet();
  put_prop(club, StrToChaine("CE PARIS"), sym_nom());
  put_prop(club, StrToChaine("club-secret"), StrToSym("pass"));
  Alo* tireur = creer_objet();
  put_prop(tireur, IntToEnt(12), sym_cle());
  put_prop(tireur, StrToChaine("DUPONT"), sym_nom());
  put_prop(tireur, StrToChaine("s3cret"), StrToSym("pass"));
  put_prop(tireur, club, StrToSym("club1"));
  Alo* vide = creer_objet();
  put_prop(vide, StrToSym("tireur"), sym_classe());
  put_prop(vide, StrToChaine("x"), StrToSym("passwd"));
  Alo* l = liste3(tireur, vide, IntToEnt(4));
  std::string d = AloToStrDiag(l);
  // Key, name and class are shown; anything else, including the nested club, is reduced to "...".
  EXPECT_EQ(d, "({[cle 12] [nom DUPONT] ...} {[classe tireur] ...} 4)");
  // Looks for the club's password. "s3cret" does not contain this word and is covered by the exact
  // comparison above.
  EXPECT_EQ(d.find("secret"), std::string::npos);
  EXPECT_EQ(AloToStrDiag(nullptr), "()");
  EXPECT_EQ(AloToStrDiag(IntToEnt(5)), "5");
  // A property on its own shows its key; a password's value is masked.
  Objet* o = static_cast<Objet*>(tireur);
  // Properties form a linked list, and their keys are compared as symbol pointers, not as text.
  Propriete* p = o->premiere;
  while (p && p->cle != StrToSym("pass")) p = p->suivant;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(AloToStrDiag(p), "[pass ***]");
  EXPECT_TRUE(cle_de_mot_de_passe("mot_de_passe_web"));
  EXPECT_FALSE(cle_de_mot_de_passe("nom"));
  // Must come after the last use of o and p, which point into an object held by this list.
  liberer(l);
  // Long values are bounded.
  Alo* longue = nullptr;
  for (int i = 0; i < 500; ++i) longue = cons(IntToEnt(i), longue);
  std::string t = AloToStrDiag(longue);
  // The 3 is for the dots. In full the list would take 1891 characters: 1390 digits, 499 spaces
  // and 2 brackets, so the limit has to stay below that for the cut to show.
  EXPECT_EQ(t.size(), LONGUEUR_MAX_DIAG + 3);
  EXPECT_EQ(t.substr(t.size() - 3), "...");
  liberer(longue);
}

TEST_F(Diagnostic, ConsoleShowsValuesByTheirDiagnosticText) {
  vider_lignes_console();
  Alo* tireur = creer_objet();
  put_prop(tireur, IntToEnt(7), sym_cle());
  put_prop(tireur, StrToChaine("motdepasse"), StrToSym("pass"));
  console_ecrire("", "valeur", tireur);
  // Skips the nine characters of "HH:MM:SS ", as this test does not set the time.
  EXPECT_EQ(prendre_console_attente().back().substr(9), "valeur : {[cle 7] ...}");
  liberer(tireur);
  vider_lignes_console();
}

// ---- run log ----

TEST_F(Journaux, RunLogFileNameAndSessionLine) {
  console_log("premier");
  fs::path p = chemin_log_execution();
  EXPECT_EQ(p.parent_path(), dossier_ / "log");
  EXPECT_EQ(p.filename(), "ValdoreXX20221108_10-00.log");
  EXPECT_EQ(lire_fichier(p), "Session Valdore - Valdore 0.1 - piste-1\r\n10:00:00 premier\r\n");
  // Each opened competition starts a new file; a taken name gets a number.
  oublier_log_execution();
  role_ = 2;
  console_log("x");
  EXPECT_EQ(fs::path(chemin_log_execution()).filename(), "ValdoreXX20221108_10-00_AuxSend.log");
  oublier_log_execution();
  // Back to the plain name, which the first file of this test already holds on disk, hence "_1".
  role_ = 0;
  console_log("x");
  EXPECT_EQ(fs::path(chemin_log_execution()).filename(), "ValdoreXX20221108_10-00_1.log");
  // A deleted file is started again.
  fs::remove(chemin_log_execution());
  console_log("y");
  EXPECT_EQ(fs::path(chemin_log_execution()).filename(), "ValdoreXX20221108_10-00_1.log");
  // The old "x" went with the deleted file; the new one has a session line, which lignes_log
  // removes, and "y".
  EXPECT_EQ(lignes_log(), std::vector<std::string>{"10:00:00 y"});
}

TEST_F(Journaux, RepeatedLinesAreWrittenOnceWithTheirCount) {
  for (int i = 0; i < 10; ++i) console_log("identique");
  console_log("autre");
  console_log("autre");
  console_log("fin");
  // A line is written when it first comes, and its count, which includes that first one, when a
  // different line follows. A line that came once, such as "fin", gets no count.
  const std::vector<std::string> attendu = {"10:00:00 identique", "#### 10 times", "10:00:00 autre",
                                            "#### 2 times", "10:00:00 fin"};
  EXPECT_EQ(lignes_log(), attendu);
}

TEST_F(Journaux, NothingIsLoggedWithoutAnOpenCompetitionOrWithTheSwitchOff) {
  ouverte_ = false;
  console_log("rien");
  EXPECT_EQ(chemin_log_execution(), "");
  ouverte_ = true;
  fixer_journalisation_active(false);
  console_log("rien");
  // The switch is not reset by the fixture, so it must be on again before the test ends.
  fixer_journalisation_active(true);
  EXPECT_EQ(chemin_log_execution(), "");
  // A log folder that cannot be made: nothing written, nothing raised.
  ecrire_fichier(dossier_ / "bloque", "un fichier");
  // A plain file stands where the parent folder should be, so the log folder cannot be created.
  fixer_dossier_logs((dossier_ / "bloque" / "log").string());
  console_log("perdu");
  tracer("perdu");
  EXPECT_EQ(chemin_log_execution(), "");
}

TEST_F(Journaux, CompetitionLogsAndTheScientificForm) {
  struct Cas {
    double x;
    const char* texte;
  } cas[] = {
      {1.5, " 1.50000000000000E+0000"},
      {-0.00123, "-1.23000000000000E-0003"},
      {0, " 0.00000000000000E+0000"},
      {6.02e23, " 6.02000000000000E+0023"},
  };
  for (const Cas& c : cas) EXPECT_EQ(reel_scientifique(c.x), c.texte);
  ajouter_log_compe("temps", 3, "poule 1", 1.5);
  ajouter_log_compe("temps", 4, "poule 2", 2);
  // The value comes before the text, and the two spaces after the number are a separator and the
  // blank sign column.
  EXPECT_EQ(lire_fichier(dossier_ / "compe" / "temps.log"),
            "3  1.50000000000000E+0000 poule 1\r\n4  2.00000000000000E+0000 poule 2\r\n");
}

// ---- action history ----

class Historique : public Journaux {
 protected:
  void SetUp() override {
    // Must come first: it creates the folder that chemin_ is built from.
    Journaux::SetUp();
    Symbole* compe = StrToSym("ma_competition");
    // Leaves an existing competition untouched. TearDown still runs after a skip, so a_nous_ tells
    // it whether the symbol is this fixture's to clear.
    if (val_symbole(compe)) GTEST_SKIP() << "a competition is open";
    a_nous_ = true;
    Alo* c = creer_objet();
    put_prop(c, StrToChaine("CHPT"), StrToSym("titre_reduit"));
    put_prop(c, StrToChaine("Championnat de France"), StrToSym("titre_ligne"));
    setqq(compe, c);
    chemin_ = dossier_ / "compe" / NOM_HISTORIQUE;
  }
  void TearDown() override {
    if (a_nous_) setqq(StrToSym("ma_competition"), nullptr);
    reessayer_historique();
    Journaux::TearDown();
  }
  // Valid while the clock stands at its starting time; a test that moves it has to write its later
  // stamps by hand.
  std::string t(const std::string& s) { return "08/11/2022 10:00:00  " + s + "\r\n"; }
  std::string entete() {
    return t("CHPT : Championnat de France") + t(contexte_logs().ligne_version);
  }
  fs::path chemin_;
  bool a_nous_ = false;
};

TEST_F(Historique, LinesAreAppendedToAnExistingHistory) {
  const std::string ancien =
      "01/11/2022 09:00:00  CHPT : Championnat de France\r\n"
      "01/11/2022 09:05:00  +++ Passage en mode FIE\r\n";
  ecrire_fichier(chemin_, ancien);
  // Each line of the text gets its own stamp, and the indent of the second is kept after the
  // stamp's two spaces.
  historique_action("### ABANDON du mode FIE\r\n  car : erreur de saisie");
  historique_action("suite");
  EXPECT_EQ(lire_fichier(chemin_),
            ancien + t("### ABANDON du mode FIE") + t("  car : erreur de saisie") + t("suite"));
  // Starting a history where one exists keeps it.
  debuter_historique();
  EXPECT_EQ(lire_fichier(chemin_).rfind(ancien, 0), 0u);
  // The new header goes at the end, after the old lines.
  EXPECT_EQ(lire_fichier(chemin_).substr(lire_fichier(chemin_).size() - entete().size()), entete());
}

TEST_F(Historique, AMissingHistoryStartsWithItsHeader) {
  historique_action("+++ Passage en mode FIE");
  EXPECT_EQ(lire_fichier(chemin_), entete() + t("+++ Passage en mode FIE"));
  fs::remove(dossier_ / "compe" / NOM_HISTORIQUE);
  debuter_historique();
  // The header was just written by debuter_historique, so this adds its own line and no second
  // header.
  historique_action("a");
  EXPECT_EQ(lire_fichier(chemin_), entete() + t("a"));
}

TEST_F(Historique, ADamagedHistoryIsMarkedOnceAndKept) {
  // The length is given because the text contains zero bytes, at which a plain conversion would
  // stop: 28 for the first line, 2 zeros, 1 for \x07 and 7 for "garbage".
  const std::string abime = std::string("01/11/2022 09:00:00  debut\r\n\0\0\x07garbage", 38);
  ecrire_fichier(chemin_, abime);
  historique_action("apres");
  // The damaged text has no final line break, so one is added to put the mark on its own line. The
  // old bytes stay in front, unchanged.
  std::string attendu = abime + "\r\n" + t(MARQUE_HISTORIQUE_DETRUIT) +
                        t("    Il est probablement en partie illisible") + entete() + t("apres");
  EXPECT_EQ(lire_fichier(chemin_), attendu);
  // Later actions do not mark it again, even when the file is read again (changed by
  // someone else, or at the next run).
  historique_action("encore");
  std::ofstream(chemin_, std::ios::binary | std::ios::app) << "ligne externe\r\n";
  historique_action("et encore");
  EXPECT_EQ(lire_fichier(chemin_), attendu + t("encore") + "ligne externe\r\n" + t("et encore"));
}

TEST_F(Historique, ALockedHistoryIsWrittenLater) {
  // A history that cannot be opened for now (here: a folder stands in its place).
  fs::create_directories(chemin_);
  historique_action("pendant la sauvegarde");
  EXPECT_EQ(historique_en_attente(),
            std::vector<std::string>{"08/11/2022 10:00:00  pendant la sauvegarde"});
  EXPECT_FALSE(reessayer_historique());
  // Works because the folder is still empty: nothing was written inside it.
  fs::remove(chemin_);
  ecrire_fichier(chemin_, t("ancien"));
  horloge_.avancer(5000);
  historique_action("plus tard");
  EXPECT_TRUE(historique_en_attente().empty());
  // The waiting line goes in before the new one and keeps the time of its action, not the time of
  // writing.
  EXPECT_EQ(lire_fichier(chemin_),
            t("ancien") + t("pendant la sauvegarde") + "08/11/2022 10:00:05  plus tard\r\n");
}

TEST_F(Historique, AScrambledHistoryIsRewrittenInClearWithItsLines) {
  int position = 1;
  std::string l1 = coder_pos(cle_principale(), position, "01/11/2022 09:00:00  ouverture");
  std::string l2 = coder_pos(cle_principale(), position, "01/11/2022 09:01:00  action");
  // The "!" stands once at the head of the file, before the first coded line.
  ecrire_fichier(chemin_, "!" + l1 + "\r\n" + l2 + "\r\n");
  historique_action("nouvelle");
  // The "!" is gone, the old stamps are kept and no header is added.
  EXPECT_EQ(lire_fichier(chemin_),
            "01/11/2022 09:00:00  ouverture\r\n"
            "01/11/2022 09:01:00  action\r\n" +
                t("nouvelle"));
}

TEST_F(Journaux, ExceptionalExitsReminderAsksEveryFiveMinutesAtMost) {
  // Static, so the lambdas below can use them without a capture.
  static bool sortis = false;
  static int statistiques = 0;
  ServicesSortiesExcept& s = services_sorties_except();
  ServicesSortiesExcept avant = s;
  s.competiteur_sorti = [] { return sortis; };
  s.montrer_statistiques_abandons = [] { ++statistiques; };
  sortis = false;
  EXPECT_FALSE(verifier_sorties_except());
  EXPECT_TRUE(dialogues_.montres().empty());
  sortis = true;
  horloge_.avancer(300 * 1000);
  // The answer has to be queued before the call, which shows the dialog and waits for its result.
  dialogues_.ajouter_reponse(repondre_entree());  // yes is the default answer
  EXPECT_TRUE(verifier_sorties_except());
  EXPECT_EQ(statistiques, 1);
  ASSERT_EQ(dialogues_.montres().size(), 1u);
  // The question's text, whether or not an earlier test of this run loaded the texts.
  EXPECT_EQ(essai::message_dernier_dialogue().rfind(texte("verif_sortie_except"), 0), 0u)
      << essai::message_dernier_dialogue();
  EXPECT_EQ(dialogues_affiches().back().boutons, "oui-non");
  // One second short of five minutes after the question, so no second dialog appears.
  horloge_.avancer(299 * 1000);
  EXPECT_FALSE(verifier_sorties_except());
  EXPECT_EQ(dialogues_.montres().size(), 1u);
  horloge_.avancer(300 * 1000);
  dialogues_.ajouter_reponse(repondre(resultats::non));
  // False covers both "not asked" and "answered no"; the unchanged statistics count confirms that
  // nothing was shown after the refusal.
  EXPECT_FALSE(verifier_sorties_except());
  EXPECT_EQ(statistiques, 1);
  // These services are process-wide and outside what the fixture restores.
  s = avant;
}

}  // namespace
}  // namespace valdore
