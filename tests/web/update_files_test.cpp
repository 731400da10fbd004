// The update of text files from a local update site served over HTTP on 127.0.0.1: the newer
// files are installed one a step with their lines, the local list remembers them, a file
// whose bytes are not the signed ones and a path outside the program folder are refused, an
// unsigned or wrongly signed list installs nothing, and a failed write puts the backup back.
#include "build_paths.h"
#include "lang/value_reader.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/stand_in_server.h"
#include "support/temp_folder.h"
#include "web/update_files.h"
#include "web/update_site.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace valdore {
namespace {

class MiseAJourEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_dialogues(&dialogues_);
    setenv("VALDORE_UPDATE_ROOT", site_.chemin().c_str(), 1);
    serveur_ = std::make_unique<essai::ServeurEssai>(std::string(VALDORE_TEST_DATA_DIR) +
                                                     "/web/data/update_site_stand_in.py");
    ASSERT_TRUE(serveur_->pret());
    m_.base = serveur_->adresse("/applis/vld10/");
    prog_ = appli_ / "prog";
    creer_dossier(prog_);
    m_.dossier_appli = prog_;
    m_.nom_dossier_systeme = "Systeme";
    m_.fichier_textes = "textes_fra.txt";
    m_.liste_locale = appli_ / "update.txt";
    m_.cle_publique = essai::cle_publique_essai();
  }
  void TearDown() override {
    fixer_defaillance_ecriture(0);
    installer_dialogues(nullptr);
  }

  // The site: its list, its files, and the checksum list signed (served bytes may differ
  // from the signed ones: `servis`).
  void publier(const std::map<std::string, std::string>& fichiers,
               const std::map<std::string, std::string>& servis = {}, bool signe = true) {
    essai::publier_site_maj(site_.chemin(), fichiers, servis, signe);
  }
  void executer() {
    for (int i = 0; i < 20 && !m_.fini(); ++i) m_.etape();
    ASSERT_TRUE(m_.fini());
  }

  essai::GardeServices garde_;
  DialoguesEnregistres dialogues_;
  essai::DossierTemporaire site_, appli_;
  std::string prog_;  // the program folder, inside appli_
  std::unique_ptr<essai::ServeurEssai> serveur_;
  MiseAJour m_;
};

TEST_F(MiseAJourEssai, NewerTextFilesAreInstalledAndRemembered) {
  publier({{"docs/a%20b.txt", "un\r\ndeux"}, {"systemevaldore10/aide.txt", "x\n"}});
  // A file of the system folder is a program file: the operator is asked, and agrees.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  executer();
  EXPECT_EQ(essai::lire(prog_ + "/docs/a b.txt"), "un\r\ndeux\r\n");
  EXPECT_EQ(essai::lire(prog_ + "/Systeme/aide.txt"), "x\r\n");
  EXPECT_NE(m_.resume().find("docs/a b.txt"), std::string::npos) << m_.resume();
  // The local list now holds both: the next day's update installs nothing.
  MiseAJour suivante;
  suivante.base = m_.base;
  suivante.dossier_appli = m_.dossier_appli;
  suivante.liste_locale = m_.liste_locale;
  suivante.cle_publique = m_.cle_publique;
  essai::poser(prog_ + "/docs/a b.txt", "local");
  for (int i = 0; i < 5 && !suivante.fini(); ++i) suivante.etape();
  EXPECT_TRUE(suivante.succes().empty());
  EXPECT_EQ(essai::lire(prog_ + "/docs/a b.txt"), "local");
}

TEST_F(MiseAJourEssai, ATamperedFileAndAPathOutsideTheProgramFolderAreRefused) {
  essai::poser(prog_ + "/lisez.txt", "ancien\r\n");
  publier({{"lisez.txt", "nouveau"}, {"../dehors.txt", "x"}, {"c:/win.txt", "x"}},
          {{"lisez.txt", "pirate"}});
  executer();
  EXPECT_EQ(essai::lire(prog_ + "/lisez.txt"), "ancien\r\n");
  EXPECT_FALSE(fichier_existe(appli_ / "dehors.txt"));
  EXPECT_NE(m_.echecs().find("Bad checksum"), std::string::npos) << m_.echecs();
  EXPECT_NE(m_.echecs().find("Refused path ../dehors.txt"), std::string::npos) << m_.echecs();
  EXPECT_NE(m_.echecs().find("Refused path c:/win.txt"), std::string::npos) << m_.echecs();
  EXPECT_TRUE(m_.succes().empty());
}

TEST_F(MiseAJourEssai, AListWithoutTheMakersSignatureInstallsNothing) {
  publier({{"lisez.txt", "nouveau"}}, {}, false);
  executer();
  EXPECT_FALSE(fichier_existe(prog_ + "/lisez.txt"));
  EXPECT_TRUE(m_.succes().empty());
  EXPECT_FALSE(m_.echecs().empty());
}

TEST_F(MiseAJourEssai, AFailedWritePutsTheBackupBack) {
  essai::poser(prog_ + "/Textes.txt", "ancien\r\n");
  publier({{"Textes.txt", "nouveau\n"}});
  fixer_defaillance_ecriture(1);
  executer();
  EXPECT_EQ(essai::lire(prog_ + "/Textes.txt"), "ancien\r\n");
  EXPECT_FALSE(fichier_existe(prog_ + "/Textes.~txt"));
  EXPECT_NE(m_.echecs().find("Cannot save"), std::string::npos);
  EXPECT_NE(m_.echecs().find("RESTORE FILE"), std::string::npos);
}

TEST(FormesMiseAJour, B16AndLines) {
  EXPECT_EQ(decoder_b16("APBAC"), std::string("\x0f\x10", 2));
  EXPECT_EQ(texte_en_lignes("a\r\nb"), "a\r\nb\r\n");
  for (const char* c : {"../x", "a/../x", "/etc/x", "c:/x", "a\\x", "a/\x01", "a//b", "%20../x"})
    EXPECT_FALSE(chemin_maj_sur(c)) << c;
  EXPECT_TRUE(chemin_maj_sur("docs/a%20b.txt"));
}

}  // namespace
}  // namespace valdore
