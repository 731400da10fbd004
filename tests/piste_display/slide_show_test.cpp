// The piste display's photo slide show driven as a person does: the tool button starts it
// with its tools, the open button lists a folder through the explanation and the file
// dialog, start, the period typed and its "+", full screen on the monitor that holds the
// window (a virtual second monitor here) and Esc out of it; the PHOTO frames and the
// selector's display_P start it without tools from the cache, a new bout's names stop it.
// Screenshots go to the test output folder.
#include "display_support/display_dialogs.h"
#include "display_support/display_strings.h"
#include "frames.h"
#include "piste_display/piste_display_window.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_udp.h"
#include "platform/screen.h"
#include "platform/udp.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/slide_show_files.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace valdore {
namespace {

using affichage::TFicheDialogue;

using essai::DialoguesFichierChoisi;
using essai::image_unie;

class DiaporamaLumora : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_fenetres_qt();
    installer_dialogues(&dialogues_qt_);
    installer_lecteur_images(&lecteur_);
    installer_horloge(&horloge_);
    namespace fs = std::filesystem;
    fs::create_directories(prog_ + "/Ressources2/Textes");
    std::ofstream(prog_ + "/Ressources2/Textes/textes_fra.txt", std::ios::binary)
        << "#textes_valdore=Francais/fr\r\n#justequitter=quitter\r\n#oui=oui\r\n#non=non\r\n";
    fs::create_directories(d_ / "Ressources1");
    std::ofstream(d_ / "Ressources1/langLumora.opt", std::ios::binary)
        << prog_ + "/Ressources2/Textes/textes_fra.txt\r\n";
    fs::create_directories(photos_);
    image_unie(photos_ + "/a.jpg", 400, 300, Qt::red);
    image_unie(photos_ + "/b.bmp", 300, 400, Qt::darkGreen);
    image_unie(photos_ + "/c.jpg", 400, 300, Qt::blue);
    std::ofstream(photos_ + "/d.png") << "not shown";
  }
  void TearDown() override {
    installer_pilote_udp(nullptr);
    fixer_moniteurs({});
    installer_horloge(nullptr);
    installer_lecteur_images(nullptr);
    installer_dialogues(avant_);
    installer_service_fenetres(nullptr);
  }
  void avancer(int ms) {
    horloge_.avancer(ms);
    QApplication::processEvents();
  }
  // Answers the modal windows that `agir` opens: the explanation by its ok button, the file
  // chooser by the chosen file.
  void en_repondant(const std::string& fichier, const std::function<void()>& agir) {
    dialogues_qt_.choisi = fichier;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* d = dynamic_cast<DialogueFicheQt*>(w)) {
        if (auto* q = dynamic_cast<TFicheDialogue*>(d->fiche())) {
          ++explications_;
          essai::cliquer_bouton(*d, q->btnOk);
        }
      }
    });
    t.start();
    agir();
    t.stop();
    dialogues_qt_.choisi.clear();
  }
  void recevoir(const std::string& texte) { f_->recevoir(DatagrammeUdp{"10.0.0.9", 50100, texte}); }

  essai::DossierTemporaire d_;
  const std::string prog_ = d_ / "Lumora";
  const std::string photos_ = d_ / "photos";
  ServiceDialogues* avant_ = &dialogues();
  DialoguesFichierChoisi dialogues_qt_;
  LecteurImagesQt lecteur_;
  HorlogeManuelle horloge_;
  int explications_ = 0;
  TFicheEcranPiste* f_ = nullptr;
};

TEST_F(DiaporamaLumora, ToolButtonOpensAFolderTurnsAndGoesFullScreenOnItsMonitor) {
  // A second monitor right of the first; the piste window lies on it.
  fixer_moniteurs({{0, 0, 1366, 768}, {1366, 0, 1920, 1080}});
  TFicheEcranPiste f;
  f_ = &f;
  f.Initialiser(prog_);
  FenetreQt fen(f);
  f.montrer();
  f.fixer_limites(1500, 100, 800, 450);
  TFicheDiapoPhotos& s = f.FicheDiapo;

  essai::cliquer_bouton(fen, f.BtnDiapoPhotos);
  ASSERT_TRUE(s.visible());
  FenetreQt* fs = fenetre_de_service(s);
  ASSERT_NE(fs, nullptr);
  EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()),
            std::make_tuple(1500, 100, 800, 450));
  EXPECT_TRUE(s.PanelToolsPhotos.visible());
  EXPECT_TRUE(s.Label8.visible()) << "help lines until a folder is listed";
  EXPECT_TRUE(s.BtnStart.visible()) << "paused";
  essai::capturer(*fs, "lumora_slide_show_empty");

  // Open (an empty cache: straight to the folder), carried out at the next tick.
  essai::cliquer_bouton(*fs, s.BtnOuvrir);
  en_repondant(photos_ + "/b.bmp", [&] { avancer(1000); });
  EXPECT_EQ(explications_, 1);
  EXPECT_FALSE(s.Label8.visible());
  ASSERT_EQ(s.diaporama.liste.taille(), 3);
  EXPECT_EQ(nom_de(s.diaporama.fichier_image), "a.jpg");
  EXPECT_EQ(s.LabelInfos.legende().rfind("Picture 1/3 - Read=", 0), 0u) << s.LabelInfos.legende();
  EXPECT_TRUE(s.BtnStart.visible()) << "listed paused";
  EXPECT_TRUE(s.CheckBoxCache.visible());
  essai::capturer(*fs, "lumora_slide_show_tools");

  // Start: a turn every 5 s.
  essai::cliquer_bouton(*fs, s.BtnStart);
  EXPECT_TRUE(s.BtnPause.visible());
  avancer(5000);
  EXPECT_EQ(nom_de(s.diaporama.fichier_image), "b.bmp");

  // The period typed: "25" comes back as "20"; "-" then makes it 19.
  auto* tempo = fs->findChild<QLineEdit*>("EditTempo");
  ASSERT_NE(tempo, nullptr);
  tempo->selectAll();
  essai::taper_touches(tempo, "25");
  EXPECT_EQ(s.EditTempo.saisie(), "20");
  EXPECT_EQ(s.diaporama.periode, 20);
  QWidget* moins = fs->findChild<QWidget*>("PanelMoins");
  ASSERT_NE(moins, nullptr);
  QTest::mouseClick(moins, Qt::LeftButton);
  EXPECT_EQ(s.EditTempo.saisie(), "19");
  EXPECT_EQ(s.diaporama.periode, 19);

  // Full screen covers the second monitor, paused, without tools; the piste window's flag
  // follows. Esc comes back to the window's rectangle, Esc again closes the show.
  essai::cliquer_bouton(*fs, s.BtnGrandDiaporama);
  EXPECT_TRUE(f.reglages.plein_ecran);
  EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()),
            std::make_tuple(1366, 0, 1920, 1080));
  EXPECT_FALSE(s.PanelToolsPhotos.visible());
  EXPECT_EQ(s.bordure(), Bordure::aucune);
  EXPECT_TRUE(s.diaporama.en_pause);
  avancer(2000);
  EXPECT_EQ(s.largeur(), 1920) << "the piste window's timer leaves the full screen alone";
  essai::capturer(*fs, "lumora_slide_show_full_screen_second_monitor");
  QTest::keyClick(fs, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(f.reglages.plein_ecran);
  EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()),
            std::make_tuple(1500, 100, 800, 450));
  EXPECT_TRUE(s.PanelToolsPhotos.visible());
  QTest::keyClick(fs, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(s.visible());
}

TEST_F(DiaporamaLumora, FramesAndSelectorShowTheCacheWithoutTools) {
  installer_pilote_udp_qt();
  TFicheEcranPiste f;
  f_ = &f;
  f.Initialiser(prog_);
  FenetreQt fen(f);
  f.montrer();
  TFicheDiapoPhotos& s = f.FicheDiapo;

  // With an empty cache a PHOTO frame shows the window paused, with its tools and help.
  recevoir("|EFP1.1|PHOTO-NEXT||");
  ASSERT_TRUE(s.visible());
  EXPECT_TRUE(s.PanelToolsPhotos.visible());
  EXPECT_TRUE(s.Label8.visible());
  EXPECT_TRUE(s.diaporama.en_pause);
  recevoir("|EFP1.1|PHOTO-STOP||");
  EXPECT_FALSE(s.visible());

  // With pictures in the cache it lists them and runs without its tools.
  const std::string cache = d_ / "Ressources1/cacheDiapoPhotos";
  ASSERT_TRUE(std::filesystem::is_directory(cache));
  for (const char* n : {"a.jpg", "c.jpg"})
    std::filesystem::copy_file(photos_ + "/" + n, cache + "/" + n);
  recevoir("|EFP1.1|PHOTO-NEXT||");
  ASSERT_TRUE(s.visible());
  EXPECT_FALSE(s.PanelToolsPhotos.visible());
  EXPECT_FALSE(s.diaporama.en_pause);
  EXPECT_TRUE(s.diaporama.cache_source);
  EXPECT_EQ(nom_de(s.diaporama.fichier_image), "a.jpg");
  FenetreQt* fs = fenetre_de_service(s);
  ASSERT_NE(fs, nullptr);
  avancer(5000);
  EXPECT_EQ(nom_de(s.diaporama.fichier_image), "c.jpg");
  essai::capturer(*fs, "lumora_slide_show_from_the_cache");

  // The next bout's names stop the show; the selector's display_P brings it back, tools hidden.
  essai::Bout b;
  recevoir(essai::trame(b));
  EXPECT_FALSE(s.visible());
  recevoir(coder_VLD1_2("|VLD1|SW|50181|ValdoreSwitch|display_P|"));
  EXPECT_TRUE(s.visible());
  EXPECT_FALSE(s.PanelToolsPhotos.visible());
  EXPECT_EQ(s.bordure(), Bordure::aucune);
  // The selector hears that photos are shown.
  QUdpSocket selecteur;
  ASSERT_TRUE(selecteur.bind(QHostAddress::LocalHost, 0));
  f_->recevoir(DatagrammeUdp{"127.0.0.1", selecteur.localPort(),
                             coder_VLD1_2("|VLD1|SW|" + std::to_string(selecteur.localPort()) +
                                          "|ValdoreSwitch|DemandeAppliLancee|")});
  for (int i = 0; i < 100 && !selecteur.hasPendingDatagrams(); ++i) {
    QApplication::processEvents();
    selecteur.waitForReadyRead(20);
  }
  ASSERT_TRUE(selecteur.hasPendingDatagrams());
  const QByteArray r = selecteur.receiveDatagram().data();
  EXPECT_NE(decoder_VLD1_2(r.toStdString()).find("&mode_etendu=Photos&mode=photos&"),
            std::string::npos);
  // The piste window's timer keeps the show on its rectangle.
  f.fixer_limites(120, 80, 640, 360);
  avancer(1000);
  EXPECT_EQ(std::make_tuple(s.gauche(), s.haut(), s.largeur(), s.hauteur()),
            std::make_tuple(120, 80, 640, 360));
  // A double click on the picture brings the tools at the next tick.
  QWidget* image = fs->findChild<QWidget*>("Image1");
  ASSERT_NE(image, nullptr);
  QTest::mouseDClick(image, Qt::LeftButton, {}, QPoint(50, 50));
  avancer(1000);
  EXPECT_TRUE(s.PanelToolsPhotos.visible());
  recevoir(coder_VLD1_2("|VLD1|SW|50181|ValdoreSwitch|display_C|"));
  EXPECT_FALSE(s.visible());
}

}  // namespace
}  // namespace valdore
