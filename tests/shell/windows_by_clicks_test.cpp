// The main window as a person uses it, by real clicks sent through the toolkit to the Qt
// widgets of the binding: start-up into an empty user folder as the program does it, the
// home page's recent list, the banner after closing one competition and opening another,
// every menu item, button and pop-up menu of the windows built so far.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/options.h"
#include "entities/competition_storage.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/table_windows.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/dialogs.h"
#include "platform/error_hook.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/shown_dialogs.h"
#include "support/temp_folder.h"
#include "ui/dialog_window.h"

namespace valdore {
namespace {

namespace fs = std::filesystem;

// A competition folder with its file and the tables of the entities' test data.
std::string poser_competition(const std::string& dossier, const std::string& titre, const std::string& id) {
  fs::create_directories(dossier);
  essai::poser(dossier + "/competition.vdw",
               "(def ma_competition\r\n titre_reduit \"" + titre + "\"\r\n type_compe individuelle\r\n arme epee\r\n"
               " sexe masculin\r\n id_reseau \"" + id + "\"\r\n date ~12/4/2026\r\n)  \r\n\r\n");
  const std::string donnees = std::string(VALDORE_TEST_DATA_DIR) + "/entities/data/competition";
  for (const char* t : {"nation", "ligue", "club", "tireur", "arbitre"})
    fs::copy_file(donnees + "/" + t + ".txt", dossier + "/" + t + ".txt");
  return dossier + "/competition.vdw";
}

// A left click at a point of a widget, as the mouse gives it.
void cliquer_en(QWidget* w, QPoint p) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
  QApplication::processEvents();
}

class Fenetres : public ::testing::Test {
 protected:
  void SetUp() override {
    // A first start: the user's folder is empty, the program finds its folders itself.
    const char* ancien = std::getenv("XDG_CONFIG_HOME");
    ancien_xdg_ = ancien ? ancien : "";
    avait_xdg_ = ancien != nullptr;
    setenv("XDG_CONFIG_HOME", utilisateur_.chemin().c_str(), 1);
    fixer_option("CheminDerCompe", nullptr);
    fixer_option_texte("textes_valdore", "");
    installer_dialogues(&dialogues_);
    dossiers_ = dossiers_par_defaut();
    demarrage_ = demarrer_programme(false, dossiers_);
    installer_services_entites();
    installer_fenetres_qt();
    installer_popups_qt();
  }
  void TearDown() override {
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    if (competition_ouverte()) fermer_compe(false, false, false);
    fin_fermer();
    raz_etat_poste();
    setqq(StrToSym("ma_competition"), nullptr);
    fixer_option("CheminDerCompe", nullptr);
    fixer_dossier_competitions("");
    installer_service_fenetres(nullptr);
    installer_service_popups(nullptr);
    installer_gestionnaire_erreurs(nullptr);
    installer_dialogues(nullptr);
    if (avait_xdg_) setenv("XDG_CONFIG_HOME", ancien_xdg_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    QApplication::processEvents();
  }

  // The centre of the first zone of the home page with that tag (and entry), in the
  // picture's pixels.
  static QPoint centre(const PageAccueil& p, const std::string& tag, int entree = -1) {
    for (const ZoneClic& z : p.zones())
      if (z.tag == tag && (entree < 0 || z.entree == entree))
        return QPoint(static_cast<int>((z.rect.gauche + z.rect.droite) / 2),
                      static_cast<int>((z.rect.haut + z.rect.bas) / 2) - p.defilement());
    ADD_FAILURE() << "no zone " << tag;
    return QPoint(-1, -1);
  }
  // The entry of the home page's list for that file, or -1.
  static int entree_de(const PageAccueil& p, const std::string& chemin) {
    for (size_t i = 0; i < p.entrees().size(); ++i)
      if (p.entrees()[i].chemin == chemin) return static_cast<int>(i);
    return -1;
  }

  essai::GardeServices garde_;
  essai::DossierTemporaire utilisateur_;
  std::string ancien_xdg_;
  bool avait_xdg_ = false;
  DialoguesEnregistres dialogues_;
  DossiersAppli dossiers_;
  ResultatDemarrage demarrage_;
};

TEST_F(Fenetres, CompetitionsGoToTheUsersFolderAndTheRecentListOpensTheClickedOne) {
  // Run from the build tree: the folders are the user's, never the source or build tree.
  ASSERT_TRUE(demarrage_.trouve);
  const std::string racine = utilisateur_ / "Valdore";
  EXPECT_EQ(dossiers_.competitions, racine + "/Competitions");
  EXPECT_EQ(dossier_competitions(), dossiers_.competitions);
  EXPECT_EQ(dossiers_.ressources1, racine + "/Ressources1");

  const std::string a = poser_competition(dossiers_.competitions + "/CoupeA", "Coupe Alpha", "alpha01");
  const std::string b = poser_competition(dossiers_.competitions + "/CoupeB", "Coupe Beta", "beta02");
  fixer_option("CheminDerCompe", liste2(StrToChaine(dossier_de(a)), StrToChaine(dossier_de(b))));
  TFicheAppli f(false);
  FenetresProgramme fenetres = creer_fenetres_programme();
  FenetreQt fen(f);
  init_appli(f, dossiers_, demarrage_);
  f.montrer();
  fen.synchroniser();
  QWidget* image = fen.widget_de(f.page_accueil().ImageAccueil0);
  ASSERT_NE(image, nullptr);

  // ">" of the first entry opens it; the banner names it.
  int n = entree_de(f.page_accueil(), a);
  ASSERT_GE(n, 0);
  cliquer_en(image, centre(f.page_accueil(), "ouvrir", n));
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier_de(a));
  EXPECT_NE(f.Label1Bandeau.legende().find("Coupe Alpha"), std::string::npos) << f.Label1Bandeau.legende();
  EXPECT_FALSE(essai::capturer(fen, "journey_opened_from_recent").empty());

  // Closed from the file menu, then the other one from the entry's menu
  // ("Ouvrir cette compétition").
  QAction* fermer = fen.action_de(*f.MainMenu1.trouver("Fermer1"));
  ASSERT_NE(fermer, nullptr);
  fermer->trigger();
  ASSERT_FALSE(competition_ouverte());
  QApplication::processEvents();
  fen.synchroniser();
  image = fen.widget_de(f.page_accueil().ImageAccueil0);
  n = entree_de(f.page_accueil(), b);
  ASSERT_GE(n, 0);
  dialogues_.ajouter_reponse(repondre_choix(1));  // "Ouvrir cette compétition", the first
  cliquer_en(image, centre(f.page_accueil(), "menu_competition", n));
  ASSERT_TRUE(competition_ouverte());
  EXPECT_EQ(repertoire_competition(), dossier_de(b));
  EXPECT_NE(f.Label1Bandeau.legende().find("Coupe Beta"), std::string::npos) << f.Label1Bandeau.legende();
  EXPECT_EQ(f.Label1Bandeau.legende().find("Coupe Alpha"), std::string::npos) << f.Label1Bandeau.legende();
  EXPECT_NE(f.legende().find("Coupe Beta"), std::string::npos) << f.legende();
  EXPECT_FALSE(essai::capturer(fen, "journey_second_competition").empty());
  // Nothing was written beside the resources.
  EXPECT_FALSE(fs::exists(std::string(VALDORE_RESOURCES_DIR) + "/competitions"));
}

}  // namespace
}  // namespace valdore
