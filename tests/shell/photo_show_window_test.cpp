// The manager's photo slide show as a person uses it: "Show photos" clicked in the network
// menu of the main window opens it modally beside the main window, the open button lists a
// folder through the file dialog and starts the show, the pictures turn with the period, the
// full-screen button covers the monitor that holds the window (a second monitor of the
// offscreen platform when the test runs with two screens) at the placement received, the
// main window takes the same rectangle, and Esc comes back then closes it. Each picture is
// decoded at its drawn size by the picture decoder's worker. Screenshots go to the test
// output folder.
#include "photo_show/windows/photo_window.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_control_kinds.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/screen.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/service_guard.h"
#include "support/slide_show_files.h"
#include "support/temp_folder.h"
#include "user_folders.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace valdore {
namespace {

using essai::DialoguesFichierChoisi;
using essai::image_unie;

class DiaporamaPhotos : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_dialogues(&dialogues_);
    dossiers_ = essai::dossiers_dans(d_);
    demarrage_ = demarrer_programme(false, dossiers_);
    installer_fenetres_qt();
    installer_popups_qt();
    installer_lecteur_images(&lecteur_);
    installer_decodeur_images(&decodeur_);
    installer_horloge(&horloge_);
    installer_ecran_qt();
    std::filesystem::create_directories(photos_);
    image_unie(photos_ + "/a.jpg", 1600, 1200, Qt::red);
    image_unie(photos_ + "/b.bmp", 600, 800, Qt::darkGreen);
    image_unie(photos_ + "/c.jpg", 1600, 1200, Qt::blue);
  }
  void TearDown() override {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
    installer_horloge(nullptr);
    installer_decodeur_images(nullptr);
    installer_lecteur_images(nullptr);
    fixer_moniteurs({});
    installer_service_fenetres(nullptr);
    installer_service_popups(nullptr);
    installer_dialogues(nullptr);
    QApplication::processEvents();
  }
  void avancer(int ms) {
    horloge_.avancer(ms);
    QApplication::processEvents();
  }
  // Waits for the decoder's worker: the picture shown is ready at its drawn size.
  bool attendre_image(TFicheDiapoPhotosAppli& s, DialogueFicheQt& d) {
    for (int i = 0; i < 300; ++i) {
      d.synchroniser();
      QApplication::processEvents();
      QWidget* image = d.findChild<QWidget*>("Image1");
      if (image) {
        const Diaporama& p = s.diaporama;
        const PlaceImage r =
            placer_image(p.largeur_image, p.hauteur_image, image->width(), image->height());
        if (decodeur_.prete(p.fichier_image, r.largeur, r.hauteur)) return true;
      }
      QTest::qWait(10);
    }
    ADD_FAILURE() << "not decoded: " << s.diaporama.fichier_image
                  << " (window shown: " << d.isVisible() << ")";
    return false;
  }
  // Clicks the item of the network menu of the main window's menu bar.
  void cliquer_menu_reseau(TFicheAppli& f, FenetreQt& fen, ElementMenu& item) {
    QMenuBar* barre = fen.findChild<QMenuBar*>();
    ASSERT_NE(barre, nullptr);
    QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier,
                      barre->actionGeometry(fen.action_de(*f.Communication1)).center());
    QApplication::processEvents();
    QMenu* q = fen.menu_de(*f.Communication1);
    for (int i = 0; i < 20 && q && !q->isVisible(); ++i) QTest::qWait(20);
    ASSERT_TRUE(q && q->isVisible());
    QAction* a = fen.action_de(item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isVisible());
    QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(a).center());
  }

  essai::GardeServices garde_;
  essai::DossierTemporaire d_;
  const std::string photos_ = d_ / "photos";
  DialoguesFichierChoisi dialogues_;
  DossiersAppli dossiers_;
  ResultatDemarrage demarrage_;
  LecteurImagesQt lecteur_;
  DecodeurImagesQt decodeur_;
  HorlogeManuelle horloge_;
};

TEST_F(DiaporamaPhotos, ShowPhotosListsAFolderTurnsAndGoesFullScreenOnTheSecondMonitor) {
  if (QGuiApplication::screens().size() < 2)
    GTEST_SKIP() << "run with two offscreen screens (the CTest entry photo_show_second_monitor)";
  const std::vector<Moniteur> m = moniteurs();
  ASSERT_GE(m.size(), 2u);
  const Moniteur second = m[1];
  TFicheAppli f(false);
  FenetreQt fen(f);
  init_appli(f, dossiers_, demarrage_);
  f.montrer();
  // The main window lies on the second monitor.
  f.fixer_limites(second.gauche + 100, second.haut + 60, 1000, 700);
  fen.synchroniser();
  QApplication::processEvents();

  bool vu = false;
  auto actions = [&](DialogueFicheQt& d, TFicheDiapoPhotosAppli& s) {
    vu = true;
    EXPECT_EQ(s.legende(), "Valdore photos display");
    EXPECT_TRUE(f.photos_visibles());
    EXPECT_TRUE(s.Timer1.actif()) << "activation starts the timer";
    EXPECT_TRUE(s.diaporama.en_pause);
    EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()),
              std::make_tuple(second.gauche + 150, second.haut + 110, 800, 560));
    EXPECT_TRUE(s.PanelTools.visible());
    EXPECT_TRUE(s.Label8.visible());
    essai::capturer(d, "photo_slide_show_empty");

    // Open (an empty cache: straight to the folder), carried out at the next tick; the
    // listing starts the show.
    dialogues_.choisi = photos_ + "/b.bmp";
    essai::cliquer_bouton(d, s.BtnOuvrir);
    avancer(1000);
    EXPECT_EQ(dialogues_.demandes, 1);
    EXPECT_FALSE(s.Label8.visible());
    ASSERT_EQ(s.diaporama.liste.taille(), 3);
    EXPECT_EQ(nom_de(s.diaporama.fichier_image), "a.jpg");
    EXPECT_EQ(s.LabelInfos.legende().rfind("Picture 1/3 - Read=", 0), 0u) << s.LabelInfos.legende();
    EXPECT_TRUE(s.BtnPause.visible()) << "running";
    EXPECT_TRUE(attendre_image(s, d));
    essai::capturer(d, "photo_slide_show_first_picture");
    avancer(5000);
    EXPECT_EQ(nom_de(s.diaporama.fichier_image), "b.bmp");

    // Full screen: the placement received (the right half) on the window's monitor; the main
    // window takes the same rectangle.
    s.placement = [] { return std::string("left=50;width=50"); };
    essai::cliquer_bouton(d, s.BtnGrandDiaporama);
    QApplication::processEvents();
    const auto attendu = std::make_tuple(second.gauche + second.largeur / 2, second.haut,
                                         second.largeur / 2, second.hauteur);
    EXPECT_TRUE(s.plein_ecran_actif());
    EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()), attendu);
    EXPECT_EQ(std::make_tuple(f.gauche(), f.haut(), f.largeur(), f.hauteur()), attendu);
    EXPECT_EQ(s.placement_applique(), "left=50;width=50");
    EXPECT_FALSE(s.PanelTools.visible());
    EXPECT_EQ(s.bordure(), Bordure::aucune);
    EXPECT_TRUE(attendre_image(s, d));
    const QScreen* ecran = d.screen();
    ASSERT_NE(ecran, nullptr);
    EXPECT_EQ(ecran->geometry().left(), second.gauche) << "shown on the second screen";
    essai::capturer(d, "photo_slide_show_full_screen_second_monitor");

    // Esc back to the window's rectangle with its tools, Esc again closes the show.
    QTest::keyClick(&d, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(s.plein_ecran_actif());
    EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()),
              std::make_tuple(second.gauche + 150, second.haut + 110, 800, 560));
    EXPECT_TRUE(s.PanelTools.visible());
    QTest::keyClick(&d, Qt::Key_Escape);
    QApplication::processEvents();
  };
  EXPECT_TRUE(essai::agir_sur_fenetre<TFicheDiapoPhotosAppli>(
      [&] { cliquer_menu_reseau(f, fen, *f.MenuPhotos); },
      std::function<void(DialogueFicheQt&, TFicheDiapoPhotosAppli&)>(actions)));
  EXPECT_TRUE(vu);
  EXPECT_FALSE(f.photos_visibles());
  EXPECT_FALSE(f.fiche_photos().Timer1.actif()) << "closing stops the timer";
}

}  // namespace
}  // namespace valdore
