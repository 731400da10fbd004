// The file menu of the main window on the offscreen screen: a competition folder written by
// the test is opened through the real open dialog, edited, backed up, copied through the
// real new-folder dialog, closed, opened again from the recent list, and the program quits
// after its question. Each dialog is a real modal Qt dialog; a timer inside its loop takes
// the screenshot and acts as the user would.
#include "build_paths.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/folder_lock.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entities/entity_editing.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/objects.h"
#include "platform/os.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "shell/file_commands.h"
#include "shell/main_window.h"
#include "support/language_setup.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace valdore {
namespace {

namespace fs = std::filesystem;

class CommandesFichier : public ::testing::Test {
 protected:
  void SetUp() override {
    essai::preparer_langage_et_textes();
    raz_etat_poste();
    fixer_dossier_options("");
    installer_services_entites();
    dossier_ = racine_ / "competitions/Coupe";
    fs::create_directories(dossier_);
    fs::create_directories(dossier_ + "-BAK");
    essai::poser(dossier_ + "/competition.vdw",
                 "(def ma_competition\r\n titre_reduit \"Coupe\"\r\n type_compe individuelle\r\n "
                 "arme epee\r\n"
                 " sexe masculin\r\n id_reseau \"coupe001\"\r\n date ~12/4/2026\r\n"
                 " repertoiresvg \"" +
                     dossier_ + "-BAK\"\r\n)  \r\n\r\n");
    const std::string donnees = std::string(VALDORE_TEST_DATA_DIR) + "/entities/data/competition";
    for (const char* t : {"nation", "ligue", "club", "tireur", "arbitre"})
      fs::copy_file(donnees + "/" + t + ".txt", dossier_ + "/" + t + ".txt");
    fixer_dossier_competitions(racine_ / "competitions");
    fixer_option("CheminDerCompe", nullptr);
    installer_dialogues(&qt_);
    // A modal dialog the test does not expect is reported and closed, so that a fault
    // never hangs the run.
    garde_.setInterval(3000);
    QObject::connect(&garde_, &QTimer::timeout, [] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "unexpected dialog: " << w->metaObject()->className() << " "
                      << w->windowTitle().toStdString() << " "
                      << (dialogues_affiches().empty() || dialogues_affiches().back().lignes.empty()
                              ? std::string()
                              : dialogues_affiches().back().lignes[0]);
        w->close();
      }
    });
    garde_.start();
  }
  void TearDown() override {
    installer_dialogues(nullptr);
    while (QWidget* w = QApplication::activeModalWidget()) w->close();
    if (competition_ouverte()) fermer_compe(false, false, false);
    fin_fermer();
    fixer_dossier_competitions("");
    raz_etat_poste();
    // Whatever a test left open, the next one starts with no competition.
    setqq(StrToSym("ma_competition"), nullptr);
  }

  // While the next modal dialog runs: the screenshot under that name, then the action.
  void pendant_le_dialogue(const std::string& nom, std::function<void(QWidget&)> action) {
    chemin_.clear();
    QTimer::singleShot(80, [this, nom, action] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d) {
        ADD_FAILURE() << "no modal dialog for " << nom;
        return;
      }
      chemin_ = essai::capturer(*d, nom);
      action(*d);
    });
  }

  static void choisir_fichier_dans(QWidget& d, const std::string& chemin) {
    auto* f = qobject_cast<QFileDialog*>(&d);
    ASSERT_NE(f, nullptr);
    f->selectFile(QString::fromStdString(chemin));
    QMetaObject::invokeMethod(f, "accept");
  }

  void verifier_capture() {
    ASSERT_FALSE(chemin_.empty());
    QImage img(QString::fromStdString(chemin_));
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(img.width(), 200);
  }

  essai::DossierTemporaire racine_;
  std::string dossier_;
  DialoguesQt qt_;
  std::string chemin_;
  QTimer garde_;
};

TEST_F(CommandesFichier, OpenEditBackUpCopyCloseReopenAndQuitFromTheMenu) {
  TFicheAppli f(false);
  FenetreQt fenetre(f);
  f.montrer();
  ElementMenu* ouvrir = f.MainMenu1.trouver("OuvrirDialogue");
  ASSERT_NE(ouvrir, nullptr);
  // "Quitter" stays the last item of the file menu.
  EXPECT_EQ(&f.Fichier1->element(f.Fichier1->nombre() - 1), f.Quitter1);

  // Open through the real open dialog.
  pendant_le_dialogue("valdore_open_dialog", [this](QWidget& d) {
    choisir_fichier_dans(d, dossier_ + "/competition.vdw");
  });
  ouvrir->cliquer();
  verifier_capture();
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier_);
  EXPECT_FALSE(verrou_competition_libre(dossier_));
  EXPECT_EQ(nb_entites(voc().tireur), 6);
  // The file menu, opened, offers the commands of an open competition.
  f.Fichier1->cliquer();
  EXPECT_TRUE(f.MainMenu1.trouver("Fermer1")->actif());
  EXPECT_FALSE(f.MainMenu1.trouver("Ouvrir2")->actif());

  // Edit a fencer, back up by hand.
  Alo* e = nullptr;
  ligne_par_nom(voc().tireur, "DUPONT", e);
  ASSERT_NE(e, nullptr);
  put_prop(e, StrToChaine("Jacques"), StrToSym("prenom"));
  marquer_modification(voc().tireur, e);
  ASSERT_TRUE(sauver_ce_qui_a_change());
  f.MainMenu1.trouver("FaireSVG1")->cliquer();
  const std::vector<std::string> sauvegardes = lister_dossiers(dossier_ + "-BAK");
  ASSERT_EQ(sauvegardes.size(), 1u);
  EXPECT_NE(essai::lire(dossier_ + "-BAK/" + sauvegardes[0] + "/tireur.txt").find("\"Jacques\""),
            std::string::npos);

  // Start the permanent copy through the real new-folder dialog.
  const std::string copie = racine_ / "Coupe-COPY";
  pendant_le_dialogue("valdore_copy_folder_dialog",
                      [copie](QWidget& d) { choisir_fichier_dans(d, copie); });
  f.MainMenu1.trouver("CopiePermanente")->cliquer();
  verifier_capture();
  ASSERT_TRUE(dossiers_competition().copie_active);
  EXPECT_EQ(lire_marque(copie, FICHIER_COPIE).value_or(""), dossier_);
  EXPECT_TRUE(dossier_existe(copie + "/Resultats"));

  // Close: saved into both folders, lock released.
  f.MainMenu1.trouver("Fermer1")->cliquer();
  EXPECT_FALSE(competition_ouverte());
  EXPECT_TRUE(verrou_competition_libre(dossier_));
  EXPECT_NE(essai::lire(copie + "/competition.vdw").find(" copiede "), std::string::npos);
  const std::string tireurs = essai::lire(dossier_ + "/tireur.txt");

  // Open again from the recent list.
  f.Fichier1->cliquer();
  ElementMenu* recent = f.MainMenu1.trouver("Recent1");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->legende(), dossier_);
  // The opening tells where the copy goes.
  pendant_le_dialogue("valdore_copy_information", [](QWidget& d) {
    auto* ok = d.findChild<QPushButton*>("btnOk");
    ASSERT_NE(ok, nullptr);
    ok->click();
  });
  recent->cliquer();
  verifier_capture();
  EXPECT_TRUE(dossiers_competition().copie_active);
  ASSERT_TRUE(competition_ouverte());
  ligne_par_nom(voc().tireur, "DUPONT", e);
  EXPECT_EQ(get_prop_texte(e, StrToSym("prenom")), "Jacques");

  f.Fichier1->cliquer();
  // Quit: the question, answered yes, closes the competition and the window.
  pendant_le_dialogue("valdore_quit_question", [](QWidget& d) {
    auto* oui = d.findChild<QPushButton*>("btnOUI");
    ASSERT_NE(oui, nullptr);
    oui->click();
  });
  f.Quitter1->cliquer();
  verifier_capture();
  EXPECT_FALSE(competition_ouverte());
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(essai::lire(dossier_ + "/tireur.txt"), tireurs);
}

}  // namespace
}  // namespace valdore
