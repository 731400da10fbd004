// Sets of files written together: the files of a set reach their names only together, a
// set that fails keeps its files for the next one, and a folder left with a journal is
// finished or dropped, never left half of one set and half of another.
#include "base/file_helpers.h"
#include "base/file_set.h"
#include "platform/os.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// The visible files of the folder with their bytes (the temporary files and the journal are
// hidden names).
std::string contenu(const std::string& dossier) {
  std::string r;
  std::set<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier))
    if (e.path().filename().string()[0] != '.') noms.insert(e.path().filename().string());
  for (const std::string& n : noms) r += n + "=" + essai::lire(dossier + "/" + n) + ";";
  return r;
}

bool ecrire(const std::string& chemin, const std::string& octets) {
  return ecrire_fichier_sur(chemin, octets);
}

// The same through a text file of the file helpers.
bool ecrire_texte(const std::string& chemin, const std::string& octets) {
  FichierTexte f;
  ouvrir_ecriture_fichier(f, chemin);
  f.ecrire(octets);
  return fermer_fichier(f, nom_de_fichier(chemin));
}

class EnsembleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    abandonner_ecritures_en_attente();
    fixer_defaillance_ecriture(0);
  }
  essai::DossierTemporaire d;
};

TEST_F(EnsembleTest, TheFilesOfASetReachTheirNamesOnlyWhenItIsCommitted) {
  ASSERT_TRUE(ecrire(d / "a.txt", "a1"));
  ASSERT_TRUE(ecrire(d / "b.txt", "b1"));
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "a.txt", "a2"));
    ASSERT_TRUE(ecrire(d / "c.txt", "c2"));
    // A text file written through the file helpers joins the set too.
    ASSERT_TRUE(ecrire_texte(d / "b.txt", "b2"));
    // Written twice in one set: the last bytes win, one temporary file stays.
    ASSERT_TRUE(ecrire(d / "c.txt", "c3"));
    EXPECT_EQ(essai::lire(d / "a.txt"), "a1");
    EXPECT_EQ(essai::lire(d / "b.txt"), "b1");
    EXPECT_FALSE(fs::exists(d / "c.txt"));
    EXPECT_EQ(ecritures_en_attente(), 3);
    {
      // A set inside joins the outer one: its commit writes nothing yet.
      EnsembleFichiers interieur({d.chemin()});
      ASSERT_TRUE(ecrire(d / "d.txt", "d2"));
      EXPECT_TRUE(interieur.valider());
      EXPECT_FALSE(fs::exists(d / "d.txt"));
    }
    std::string erreur;
    EXPECT_TRUE(e.valider(&erreur)) << erreur;
  }
  EXPECT_EQ(contenu(d.chemin()), "a.txt=a2;b.txt=b2;c.txt=c3;d.txt=d2;");
  EXPECT_EQ(ecritures_en_attente(), 0);
  // Another folder is not taken by the set.
  essai::DossierTemporaire autre;
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(autre / "x.txt", "x"));
    EXPECT_EQ(essai::lire(autre / "x.txt"), "x");
  }
}

TEST_F(EnsembleTest, ASetThatFailsKeepsItsFilesForTheNextSetAndANewerWriteWins) {
  ASSERT_TRUE(ecrire(d / "a.txt", "a1"));
  ASSERT_TRUE(ecrire(d / "b.txt", "b1"));
  ASSERT_TRUE(ecrire(d / "c.txt", "c1"));
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "a.txt", "a2"));
    fixer_defaillance_ecriture(1);
    EXPECT_FALSE(ecrire(d / "b.txt", "b2"));  // the disk is full: the save stops here
  }
  // Nothing of the failed set is visible, and its written file waits.
  EXPECT_EQ(contenu(d.chemin()), "a.txt=a1;b.txt=b1;c.txt=c1;");
  EXPECT_EQ(ecritures_en_attente(), 1);
  {
    // The next save writes only what is still to write; the waiting file goes with it.
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "b.txt", "b3"));
    EXPECT_TRUE(e.valider());
  }
  EXPECT_EQ(contenu(d.chemin()), "a.txt=a2;b.txt=b3;c.txt=c1;");
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "c.txt", "c2"));
  }
  // Written again outside any set: the newer bytes win, the waiting ones are dropped.
  ASSERT_TRUE(ecrire(d / "c.txt", "c4"));
  EXPECT_EQ(ecritures_en_attente(), 0);
  {
    EnsembleFichiers e({d.chemin()});
    EXPECT_TRUE(e.valider());
  }
  EXPECT_EQ(contenu(d.chemin()), "a.txt=a2;b.txt=b3;c.txt=c4;");
  // Dropped by hand (a copy into a new folder that failed): nothing left behind.
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "z.txt", "z"));
    e.abandonner();
    EXPECT_TRUE(e.valider());
  }
  EXPECT_EQ(contenu(d.chemin()), "a.txt=a2;b.txt=b3;c.txt=c4;");
}

ino_t inode(const std::string& chemin) {
  struct stat s {};
  return ::stat(chemin.c_str(), &s) == 0 ? s.st_ino : 0;
}

// Inside a set, a file whose new bytes are the ones it holds is left as it is (the same file,
// nothing waiting to be renamed), whichever writer writes it; a write of it that a failed set
// left waiting goes then, so that its older bytes never come back over the file.
TEST_F(EnsembleTest, AFileThatAlreadyHoldsItsBytesIsLeftAsItIsAndAnOlderWaitingWriteGoes) {
  ASSERT_TRUE(ecrire(d / "a.txt", "a1"));
  ASSERT_TRUE(ecrire(d / "b.txt", "b1\r\n"));
  const ino_t a = inode(d / "a.txt"), b = inode(d / "b.txt");
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "a.txt", "a1"));
    ASSERT_TRUE(ecrire_texte(d / "b.txt", "b1\r\n"));
    ASSERT_TRUE(ecrire(d / "c.txt", "c1"));
    EXPECT_EQ(ecritures_en_attente(), 1);  // the new file only
    EXPECT_TRUE(e.valider());
  }
  EXPECT_EQ(contenu(d.chemin()), "a.txt=a1;b.txt=b1\r\n;c.txt=c1;");
  EXPECT_EQ(inode(d / "a.txt"), a);
  EXPECT_EQ(inode(d / "b.txt"), b);
  // A changed file of the same size is written.
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "c.txt", "c2"));
    EXPECT_EQ(ecritures_en_attente(), 1);
    EXPECT_TRUE(e.valider());
  }
  EXPECT_EQ(essai::lire(d / "c.txt"), "c2");
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "a.txt", "a2"));
    fixer_defaillance_ecriture(1);
    EXPECT_FALSE(ecrire(d / "b.txt", "b2"));  // the disk is full: a2 waits
  }
  EXPECT_EQ(ecritures_en_attente(), 1);
  for (const bool texte : {false, true}) {
    {
      EnsembleFichiers e({d.chemin()});
      ASSERT_TRUE(ecrire(d / "a.txt", "a2"));
    }
    ASSERT_EQ(ecritures_en_attente(), 1);
    {
      // Back to the bytes on disk: the waiting a2 goes.
      EnsembleFichiers e({d.chemin()});
      ASSERT_TRUE(texte ? ecrire_texte(d / "a.txt", "a1") : ecrire(d / "a.txt", "a1"));
      EXPECT_EQ(ecritures_en_attente(), 0);
      EXPECT_TRUE(e.valider());
    }
    EXPECT_EQ(contenu(d.chemin()), "a.txt=a1;b.txt=b1\r\n;c.txt=c2;") << texte;
    EXPECT_EQ(inode(d / "a.txt"), a);
  }
  // Outside any set, a write puts its file in place whatever it holds.
  ASSERT_TRUE(ecrire(d / "a.txt", "a1"));
  EXPECT_NE(inode(d / "a.txt"), a);
}

// A set of many files (more than are flushed at once) reaches its names whole; when one of
// its temporary files cannot be flushed (gone before the commit), the set fails naming that
// file and no file of it takes its name.
TEST_F(EnsembleTest, ManyFilesAreFlushedTogetherAndOneThatCannotBeFailsTheWholeSet) {
  const int n = 40;
  auto nom = [](int i) { return "f" + std::to_string(100 + i) + ".txt"; };
  std::string attendu;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(ecrire(d / nom(i), "v1"));
    attendu += nom(i) + "=v2;";
  }
  {
    EnsembleFichiers e({d.chemin()});
    for (int i = 0; i < n; ++i) ASSERT_TRUE(ecrire(d / nom(i), "v2"));
    std::string erreur;
    EXPECT_TRUE(e.valider(&erreur)) << erreur;
  }
  EXPECT_EQ(contenu(d.chemin()), attendu);
  {
    EnsembleFichiers e({d.chemin()});
    for (int i = 0; i < n; ++i) ASSERT_TRUE(ecrire(d / nom(i), "v3"));
    // The temporary file of the 31st file removed behind the set's back.
    bool ote = false;
    for (const auto& f : fs::directory_iterator(d.chemin()))
      if (f.path().filename().string().rfind("." + nom(30) + ".tmp-", 0) == 0)
        ote = fs::remove(f.path());
    ASSERT_TRUE(ote);
    std::string erreur;
    EXPECT_FALSE(e.valider(&erreur));
    EXPECT_NE(erreur.find(nom(30)), std::string::npos) << erreur;
  }
  EXPECT_EQ(contenu(d.chemin()), attendu);
  EXPECT_FALSE(fs::exists(d / FICHIER_JOURNAL_ENSEMBLE));
}

// A journal as a stop leaves it, beside the temporary files it names.
struct Arret {
  std::string journal;
  bool termine;         // the set is finished (else dropped)
  std::string attendu;  // the folder afterwards
};

TEST_F(EnsembleTest, AFolderLeftWithAJournalIsFinishedOrDroppedAsAWhole) {
  const std::string ta = ".a.txt.tmp-AAAAAA", tb = ".b.txt.tmp-BBBBBB";
  const std::string complet = "ensemble 1\n" + ta + "\ta.txt\n" + tb + "\tb.txt\nfin 2\n";
  const std::vector<Arret> cas = {
      // Complete: every rename is made, including those the stop cut off.
      {complet, true, "a.txt=a2;b.txt=b2;"},
      // Cut before its closing line, or mid-line: the temporary files are dropped.
      {"ensemble 1\n" + ta + "\ta.txt\n", false, "a.txt=a1;b.txt=b1;"},
      {complet.substr(0, complet.size() - 3), false, "a.txt=a1;b.txt=b1;"},
      {"", false, "a.txt=a1;b.txt=b1;"},
      // A count that does not match, a header of another kind.
      {"ensemble 1\n" + ta + "\ta.txt\n" + tb + "\tb.txt\nfin 3\n", false, "a.txt=a1;b.txt=b1;"},
      {"ensemble 2\n" + ta + "\ta.txt\nfin 1\n", false, "a.txt=a1;b.txt=b1;"},
  };
  for (const Arret& c : cas) {
    essai::DossierTemporaire f;
    essai::poser(f / "a.txt", "a1");
    essai::poser(f / "b.txt", "b1");
    essai::poser(f / ta, "a2");
    essai::poser(f / tb, "b2");
    essai::poser(f / FICHIER_JOURNAL_ENSEMBLE, c.journal);
    const RepriseEnsemble r = reprendre_ensemble_interrompu(f.chemin());
    EXPECT_TRUE(r.journal);
    EXPECT_EQ(r.complet, c.termine) << c.journal;
    EXPECT_TRUE(r.erreur.empty()) << r.erreur;
    EXPECT_EQ(contenu(f.chemin()), c.attendu) << c.journal;
    EXPECT_FALSE(fs::exists(f / FICHIER_JOURNAL_ENSEMBLE));
  }
  // Some renames made before the stop: the others are finished.
  {
    essai::DossierTemporaire f;
    essai::poser(f / "a.txt", "a2");
    essai::poser(f / "b.txt", "b1");
    essai::poser(f / tb, "b2");
    essai::poser(f / FICHIER_JOURNAL_ENSEMBLE, complet);
    EXPECT_EQ(reprendre_ensemble_interrompu(f.chemin()).fichiers, 1);
    EXPECT_EQ(contenu(f.chemin()), "a.txt=a2;b.txt=b2;");
  }
  // No journal: nothing happens.
  EXPECT_FALSE(reprendre_ensemble_interrompu(d.chemin()).journal);
}

// The journal's line of a temporary file as a commit writes it: its names, its size and the
// 64-bit FNV-1a of its bytes taken by little-endian words of eight, the last bytes one by one.
std::string ligne_controlee(const std::string& temporaire, const std::string& cible,
                            const std::string& octets) {
  uint64_t h = 14695981039346656037ull;
  size_t i = 0;
  for (; i + 8 <= octets.size(); i += 8) {
    uint64_t mot = 0;
    for (int k = 7; k >= 0; --k) mot = (mot << 8) | static_cast<unsigned char>(octets[i + k]);
    h = (h ^ mot) * 1099511628211ull;
  }
  for (; i < octets.size(); ++i) h = (h ^ static_cast<unsigned char>(octets[i])) * 1099511628211ull;
  char t[24];
  std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
  return temporaire + "\t" + cible + "\t" + std::to_string(octets.size()) + "\t" + t + "\n";
}

// A journal with sizes and checksums is written while the files are still being flushed: at
// opening it is finished only when every file is as it names it, else the set is dropped
// whole (no rename starts before every flush is done).
TEST_F(EnsembleTest, AJournalWithChecksumsIsFinishedOnlyWhenEveryFileMatchesIt) {
  const std::string ta = ".a.txt.tmp-AAAAAA", tb = ".b.txt.tmp-BBBBBB";
  // Long enough for whole words and a tail.
  const std::string a2 = "a2 nouvelles lignes\r\n", b2 = std::string(70000, 'b') + "2";
  const std::string complet = "ensemble 2\n" + ligne_controlee(ta, "a.txt", a2) +
                              ligne_controlee(tb, "b.txt", b2) + "fin 2\n";
  struct Cas {
    std::string nom;
    std::string journal;
    std::map<std::string, std::string> fichiers;  // the folder as the stop left it
    bool termine;
    std::string attendu;
    int fichiers_traites;
  };
  const std::string ancien = "a.txt=a1;b.txt=b1;", nouveau = "a.txt=" + a2 + ";b.txt=" + b2 + ";";
  const std::vector<Cas> cas = {
      {"every file as named",
       complet,
       {{"a.txt", "a1"}, {"b.txt", "b1"}, {ta, a2}, {tb, b2}},
       true,
       nouveau,
       2},
      {"a temporary file cut short",
       complet,
       {{"a.txt", "a1"}, {"b.txt", "b1"}, {ta, a2}, {tb, b2.substr(0, 4096)}},
       false,
       ancien,
       2},
      {"a temporary file of the right size with other bytes",
       complet,
       {{"a.txt", "a1"}, {"b.txt", "b1"}, {ta, a2}, {tb, std::string(b2.size(), '\0')}},
       false,
       ancien,
       2},
      {"half renamed", complet, {{"a.txt", a2}, {"b.txt", "b1"}, {tb, b2}}, true, nouveau, 1},
      {"all renamed, the journal not yet removed",
       complet,
       {{"a.txt", a2}, {"b.txt", b2}},
       true,
       nouveau,
       0},
      // Gone, and its target never received it: its name never reached the disk.
      {"a temporary file lost",
       complet,
       {{"a.txt", "a1"}, {"b.txt", "b1"}, {tb, b2}},
       false,
       ancien,
       1},
      {"a malformed checksum",
       "ensemble 2\n" + ta + "\ta.txt\t21\tzz\nfin 1\n",
       {{"a.txt", "a1"}, {"b.txt", "b1"}, {ta, a2}},
       false,
       ancien,
       1},
      // The older kind, without checksums: finished when complete, as before.
      {"an older journal",
       "ensemble 1\n" + ta + "\ta.txt\n" + tb + "\tb.txt\nfin 2\n",
       {{"a.txt", "a1"}, {"b.txt", "b1"}, {ta, a2}, {tb, b2}},
       true,
       nouveau,
       2},
  };
  for (const Cas& c : cas) {
    essai::DossierTemporaire f;
    for (const auto& [n, o] : c.fichiers) essai::poser(f / n, o);
    essai::poser(f / FICHIER_JOURNAL_ENSEMBLE, c.journal);
    const RepriseEnsemble r = reprendre_ensemble_interrompu(f.chemin());
    EXPECT_TRUE(r.journal) << c.nom;
    EXPECT_EQ(r.complet, c.termine) << c.nom;
    EXPECT_EQ(r.fichiers, c.fichiers_traites) << c.nom;
    EXPECT_TRUE(r.erreur.empty()) << c.nom << ": " << r.erreur;
    EXPECT_EQ(contenu(f.chemin()), c.attendu) << c.nom;
    // Neither the journal nor a temporary file is left.
    for (const auto& e : fs::directory_iterator(f.chemin()))
      EXPECT_NE(e.path().filename().string()[0], '.') << c.nom << ": " << e.path();
  }
}

TEST_F(EnsembleTest, AJournalNeverMovesAFileOutsideItsFolderNorOneThatIsNotOurs) {
  essai::DossierTemporaire dehors;
  essai::poser(dehors / "garde.txt", "garde");
  essai::poser(d / "a.txt", "a1");
  essai::poser(d / "autre.txt", "autre");
  const std::string journal = "ensemble 1\n../" + nom_de(dehors.chemin()) + "/garde.txt\ta.txt\n" +
                              "autre.txt\ta.txt\n" + ".a.txt.tmp-AAAAAA\t../x.txt\nfin 3\n";
  essai::poser(d / FICHIER_JOURNAL_ENSEMBLE, journal);
  const RepriseEnsemble r = reprendre_ensemble_interrompu(d.chemin());
  EXPECT_TRUE(r.journal);
  EXPECT_EQ(r.fichiers, 0);
  EXPECT_EQ(contenu(d.chemin()), "a.txt=a1;autre.txt=autre;");
  EXPECT_EQ(essai::lire(dehors / "garde.txt"), "garde");
}

TEST_F(EnsembleTest, ACommittedSetLeavesNoJournalAndNoTemporaryFile) {
  {
    EnsembleFichiers e({d.chemin(), ""});
    for (int i = 0; i < 20; ++i)
      ASSERT_TRUE(ecrire(d / ("f" + std::to_string(i) + ".txt"), std::to_string(i)));
    EXPECT_TRUE(e.valider());
  }
  int n = 0;
  for (const auto& e : fs::directory_iterator(d.chemin())) {
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    ++n;
  }
  EXPECT_EQ(n, 20);
}

// Every name in the folder, hidden ones too, with their bytes.
std::string tout(const std::string& dossier) {
  std::set<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.insert(e.path().filename().string());
  std::string r;
  for (const std::string& n : noms) r += n + "=" + essai::lire(dossier + "/" + n) + ";";
  return r;
}

TEST_F(EnsembleTest, ARemovalIsDoneByTheNextSetOfItsFolderAndUndoneWhenNoneCommits) {
  essai::poser(d / "tableaua8.txt", "t8");
  essai::poser(d / "claspou_prov.txt", "prov");
  essai::poser(d / "notes.txt", "n");
  // Gone from its name at once, but waiting for a set; a file that is not the program's own
  // data is removed at once, and an absent one is not removed.
  EXPECT_TRUE(supprimer_avec_ensemble(d / "tableaua8.txt"));
  EXPECT_TRUE(supprimer_avec_ensemble(d / "notes.txt"));
  EXPECT_FALSE(supprimer_avec_ensemble(d / "tableaua4.txt"));
  EXPECT_EQ(contenu(d.chemin()), "claspou_prov.txt=prov;");
  EXPECT_EQ(suppressions_en_attente(), 1);
  {
    EnsembleFichiers e({d.chemin()});
    // Removed inside the set, then written again in it: the new bytes win at the commit.
    EXPECT_TRUE(supprimer_avec_ensemble(d / "claspou_prov.txt"));
    ASSERT_TRUE(ecrire(d / "claspou_prov.txt", "prov2"));
    // Written in the set, then removed: neither the old file nor the new bytes stay.
    ASSERT_TRUE(ecrire(d / "clastab_prov.txt", "tab"));
    EXPECT_TRUE(supprimer_avec_ensemble(d / "clastab_prov.txt"));
    EXPECT_TRUE(e.valider());
  }
  EXPECT_EQ(tout(d.chemin()), "claspou_prov.txt=prov2;");
  EXPECT_EQ(suppressions_en_attente(), 0);
  EXPECT_EQ(ecritures_en_attente(), 0);

  // Written again outside any set: the newer bytes win and nothing is left aside.
  essai::poser(d / "tableaua8.txt", "t8");
  EXPECT_TRUE(supprimer_avec_ensemble(d / "tableaua8.txt"));
  ASSERT_TRUE(ecrire(d / "tableaua8.txt", "t8b"));
  EXPECT_EQ(suppressions_en_attente(), 0);
  EXPECT_EQ(tout(d.chemin()), "claspou_prov.txt=prov2;tableaua8.txt=t8b;");

  // Closing without saving, or a set dropped, puts the removed files back.
  EXPECT_TRUE(supprimer_avec_ensemble(d / "tableaua8.txt"));
  abandonner_ecritures_en_attente();
  EXPECT_EQ(tout(d.chemin()), "claspou_prov.txt=prov2;tableaua8.txt=t8b;");
  {
    EnsembleFichiers e({d.chemin()});
    EXPECT_TRUE(supprimer_avec_ensemble(d / "claspou_prov.txt"));
    e.abandonner();
  }
  EXPECT_EQ(tout(d.chemin()), "claspou_prov.txt=prov2;tableaua8.txt=t8b;");

  // A set that cannot write its journal (a full disk) removes nothing: the removal waits for
  // the next set.
  EXPECT_TRUE(supprimer_avec_ensemble(d / "tableaua8.txt"));
  {
    EnsembleFichiers e({d.chemin()});
    ASSERT_TRUE(ecrire(d / "claspou_prov.txt", "prov3"));
    fixer_defaillance_ecriture(1);
    EXPECT_FALSE(ecrire(d / "tireur.txt", "x"));
  }
  fixer_defaillance_ecriture(0);
  EXPECT_EQ(suppressions_en_attente(), 1);
  {
    EnsembleFichiers e({d.chemin()});
    EXPECT_TRUE(e.valider());
  }
  EXPECT_EQ(tout(d.chemin()), "claspou_prov.txt=prov3;");
}

TEST_F(EnsembleTest, AFolderLeftWithRemovalsHoldsTheSaveBeforeOrTheSaveAfterNeverAMix) {
  const std::string ta = ".a.txt.tmp-AAAAAA", ct = ".tableaua8.txt.del-CCCCCC",
                    cp = ".clastab_prov.txt.del-DDDDDD";
  const std::string complet = "ensemble 1\n" + ta + "\ta.txt\nsupprimer\t" + ct +
                              "\ttableaua8.txt\nsupprimer\t" + cp + "\tclastab_prov.txt\nfin 3\n";
  const std::string avant = "a.txt=a1;clastab_prov.txt=p;tableaua8.txt=t8;";
  struct Cas {
    const char* nom;
    std::string journal;  // empty: no journal
    bool cote_deja_ote;   // the stop came after the first removal
    std::string attendu;
  };
  const std::vector<Cas> cas = {
      {"complete", complet, false, "a.txt=a2;"},
      {"complete, one removal made", complet, true, "a.txt=a2;"},
      {"cut in its removals", complet.substr(0, complet.find("supprimer\t" + cp)), false, avant},
      {"count short of the removals",
       "ensemble 1\n" + ta + "\ta.txt\nsupprimer\t" + ct + "\ttableaua8.txt\nfin 1\n", false,
       avant},
      {"no journal: killed between the removal and the save", "", false, avant},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    essai::DossierTemporaire f;
    essai::poser(f / "a.txt", "a1");
    essai::poser(f / ta, "a2");
    if (!c.cote_deja_ote) essai::poser(f / ct, "t8");
    essai::poser(f / cp, "p");
    if (!c.journal.empty()) essai::poser(f / FICHIER_JOURNAL_ENSEMBLE, c.journal);
    const RepriseEnsemble r = reprendre_ensemble_interrompu(f.chemin());
    EXPECT_EQ(r.journal, !c.journal.empty());
    EXPECT_TRUE(r.erreur.empty()) << r.erreur;
    if (c.journal.empty()) fs::remove(f / ta);  // left to the opening's clean-up of temporaries
    EXPECT_EQ(tout(f.chemin()), c.attendu);
  }
  // A file moved aside whose name was taken since by a newer file: the newer file stays.
  essai::poser(d / ct, "old");
  essai::poser(d / "tableaua8.txt", "new");
  EXPECT_EQ(reprendre_ensemble_interrompu(d.chemin()).remis, 0);
  EXPECT_EQ(tout(d.chemin()), "tableaua8.txt=new;");
}

TEST_F(EnsembleTest, AJournalRemovesOnlyTheProgramsOwnDataFilesOfItsFolder) {
  essai::DossierTemporaire dehors;
  essai::poser(dehors / "tableaua8.txt", "dehors");
  const std::vector<std::string> poses = {".tireur.txt.del-AAAAAA", ".notes.doc.del-BBBBBB",
                                          ".tableaua8.txt.del-CC", "tableaua4.txt"};
  for (const std::string& n : poses) essai::poser(d / n, n);
  const std::string journal =
      "ensemble 1\nsupprimer\t.tireur.txt.del-AAAAAA\ttireur.txt\n"
      "supprimer\t.notes.doc.del-BBBBBB\tnotes.doc\n"
      "supprimer\t.tableaua8.txt.del-CC\ttableaua8.txt\n"
      "supprimer\ttableaua4.txt\ttableaua4.txt\n"
      "supprimer\t../" +
      nom_de(dehors.chemin()) + "/tableaua8.txt\t../" + nom_de(dehors.chemin()) +
      "/tableaua8.txt\nfin 5\n";
  essai::poser(d / FICHIER_JOURNAL_ENSEMBLE, journal);
  const RepriseEnsemble r = reprendre_ensemble_interrompu(d.chemin());
  EXPECT_TRUE(r.complet);
  EXPECT_EQ(r.supprimes, 0);
  EXPECT_EQ(r.remis, 0);
  for (const std::string& n : poses) EXPECT_EQ(essai::lire(d / n), n);
  EXPECT_EQ(essai::lire(dehors / "tableaua8.txt"), "dehors");
  // The names a set may remove.
  const std::pair<const char*, bool> noms[] = {
      {"tableaua8.txt", true},     {"TableauB16.TXT", true},   {"clastab_prov.txt", true},
      {"pouleT1P2.txt", true},     {"tireur.txt", false},      {"competition.vdw", false},
      {".tableaua8.txt", false},   {"a/tableaua8.txt", false}, {"tableaua8.doc", false},
      {"../tableaua8.txt", false},
  };
  for (const auto& [n, attendu] : noms)
    EXPECT_EQ(fichier_supprimable_par_ensemble(n), attendu) << n;
}

}  // namespace
}  // namespace valdore
