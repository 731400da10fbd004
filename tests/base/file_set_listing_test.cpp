// While a set of writes covers a folder, file names in another case are answered from one
// listing of the folder: the answers must stay those of the folder as it is, whatever the
// helpers (or another program) changed in it since the listing was read.
#include "base/file_helpers.h"
#include "base/file_set.h"
#include "platform/os.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace valdore {
namespace {

namespace fs = std::filesystem;

class ListageEnsembleTest : public ::testing::Test {
 protected:
  void TearDown() override { abandonner_ecritures_en_attente(); }
  essai::DossierTemporaire d;
};

TEST_F(ListageEnsembleTest, AWriteInAnotherCaseReplacesTheFileOfTheFolder) {
  ASSERT_TRUE(ecrire_fichier_sur(d / "Tireur.TXT", "ancien"));
  {
    EnsembleFichiers e({d.chemin()});
    EXPECT_EQ(trouver_fichier(d / "tireur.txt"), d / "Tireur.TXT");
    EXPECT_EQ(trouver_fichier(d / "absent.txt"), "");
    ASSERT_TRUE(ecrire_fichier_sur(d / "tireur.txt", "nouveau"));
    FichierTexte f;
    ouvrir_ecriture_fichier(f, d / "TIREUR.txt");
    f.ecrire("texte");
    // Two writes of one file under two cases: one pending write, the last one.
    ASSERT_TRUE(fermer_fichier(f, "TIREUR.txt"));
    EXPECT_EQ(ecritures_en_attente(), 1);
    ASSERT_TRUE(e.valider());
  }
  EXPECT_EQ(essai::lire(d / "Tireur.TXT"), "texte");
  EXPECT_FALSE(fs::exists(d / "tireur.txt"));
  EXPECT_FALSE(fs::exists(d / "TIREUR.txt"));
}

TEST_F(ListageEnsembleTest, TheAnswersFollowWhatChangedInTheFolderSinceTheListing) {
  ASSERT_TRUE(ecrire_fichier_sur(d / "Un.TXT", "1"));
  ASSERT_TRUE(ecrire_fichier_sur(d / "Deux.TXT", "2"));
  ASSERT_TRUE(ecrire_fichier_sur(d / "Trois.TXT", "3"));
  EnsembleFichiers e({d.chemin()});
  ASSERT_EQ(trouver_fichier(d / "un.txt"), d / "Un.TXT");  // the listing is read
  struct Cas {
    const char* quoi;
    void (*faire)(const essai::DossierTemporaire&);
    const char* cherche;
    const char* attendu;  // the name found, "" for none
  };
  const Cas cas[] = {
      {"renamed",
       [](const essai::DossierTemporaire& d) {
         ASSERT_TRUE(renommer_fichier(d / "Un.TXT", d / "Quatre.TXT"));
       },
       "quatre.txt", "Quatre.TXT"},
      {"renamed away", [](const essai::DossierTemporaire&) {}, "un.txt", ""},
      {"copied",
       [](const essai::DossierTemporaire& d) {
         ASSERT_TRUE(copier_fichier(d / "Deux.TXT", d / "Cinq.TXT", false));
       },
       "cinq.txt", "Cinq.TXT"},
      {"removed",
       [](const essai::DossierTemporaire& d) { ASSERT_TRUE(supprimer_fichier(d / "Deux.TXT")); },
       "deux.txt", ""},
      {"removed by another program",
       [](const essai::DossierTemporaire& d) { fs::remove(d / "Trois.TXT"); }, "trois.txt", ""},
      {"folder created",
       [](const essai::DossierTemporaire& d) { ASSERT_TRUE(creer_dossier(d / "Sous")); }, "sous",
       "Sous"},
      {"written directly",
       [](const essai::DossierTemporaire& d) {
         FichierTexte f;
         ouvrir_ecriture_fichier(f, d / "Six.TXT", ModeEcriture::directe);
         ASSERT_TRUE(fermer_fichier(f, "Six.TXT"));
       },
       "six.txt", "Six.TXT"},
  };
  for (const Cas& c : cas) {
    c.faire(d);
    const std::string attendu = *c.attendu ? d / c.attendu : std::string();
    EXPECT_EQ(trouver_fichier(d / c.cherche), attendu) << c.quoi;
  }
  // A file the set wrote is found under another case once the set has put it in place.
  ASSERT_TRUE(ecrire_fichier_sur(d / "Sept.TXT", "7"));
  EXPECT_EQ(trouver_fichier(d / "sept.txt"), "");
  ASSERT_TRUE(e.valider());
  EXPECT_EQ(trouver_fichier(d / "sept.txt"), d / "Sept.TXT");
}

}  // namespace
}  // namespace valdore
