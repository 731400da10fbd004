// The screen kept painted between frames: after each frame of a bout (touches, cards, lamps,
// priority changing sides, the stopwatch), the next bout, the big-names screen, the logo and
// a new size, the picture painted again only where the recording changed is the picture of
// the whole screen painted anew; a frame that moves only the stopwatch paints a small part.
// On screen, the window's picture area shows the same after frames received over its port.
#include "frames.h"
#include "piste_display/piste_display_window.h"
#include "piste_display/piste_screen.h"
#include "piste_display/piste_state.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_form.h"
#include "screen_render.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace valdore {
namespace {

using essai::Bout;
using essai::trame;

// The whole recording painted anew on a picture of that size.
QImage peint_en_entier(const EcranMemorise& e, int l, int h) {
  QImage i(l, h, QImage::Format_RGB32);
  i.fill(Qt::white);
  QPainter p(&i);
  CanevasQt c(p, l, h);
  rejouer(e.traces(), c);
  return i;
}

struct Tableau {
  EtatPiste etat;
  ReglagesPiste r;
  EcranMemorise ecran{0, 0};
  TAffichagePiste affichage{etat, r};
  IntakePiste intake{etat, r, ActionsIntake{.redessiner = [this] { affichage.Afficher(); }}};
  Tableau() {
    essai::installer_lecteur_images_essai();
    r.dossier_drapeaux = essai::donnees_piste();
    r.dossier_photos = essai::donnees_piste();
    r.fichier_logo = essai::donnees_piste() + "logo.bmp";
    affichage.SetCanvas(&ecran);
  }
};

TEST(EcranGarde, PaintedAgainWhereItChangedItIsTheWholeScreen) {
  Tableau t;
  int l = 960, h = 540;
  t.affichage.Dimensionner(l, h);
  EcranEnCacheQt garde;
  Bout b;
  std::vector<std::pair<std::string, std::function<void()>>> etapes{
      {"first frame", [&] { t.intake.traiter_message_cyrano(trame(b)); }},
      {"touch, lamp, card, priority",
       [&] {
         b.score_d = "4";
         b.lampe_d = "1";
         b.lampe_g = "0";
         b.rouge_g = "1";
         b.priorite = "R";
         t.intake.traiter_message_cyrano(trame(b));
       }},
      {"priority to the other side, white lamp",
       [&] {
         b.priorite = "L";
         b.blanche_g = "1";
         b.jaune_d = "0";
         t.intake.traiter_message_cyrano(trame(b));
       }},
      {"score with two digits",
       [&] {
         b.score_g = "12";
         t.intake.traiter_message_cyrano(trame(b));
       }},
      {"next bout",
       [&] {
         b.match = "3";
         b.id_d = "21";
         b.nom_d = "MARTIN Paul";
         b.nation_d = "BEL";
         b.score_d = b.score_g = "0";
         t.intake.traiter_message_cyrano(trame(b));
       }},
      {"big names",
       [&] {
         t.r.mode_affichage = t.r.ecran_courant = "L";
         t.affichage.Afficher();
       }},
      {"logo", [&] { t.affichage.AfficherLogo(); }},
      {"classic at a new size",
       [&] {
         t.r.mode_affichage = t.r.ecran_courant = "C";
         l = 1280;
         h = 720;
         t.affichage.Dimensionner(l, h);
         t.affichage.Afficher();
       }},
  };
  for (auto& [nom, faire] : etapes) {
    faire();
    garde.mettre_a_jour(t.ecran.traces(), l, h);
    const QImage gardee = garde.image().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(essai::part_differente(gardee, peint_en_entier(t.ecran, l, h)), 0.0005) << nom;
  }
  // Only the stopwatch moves: only about its box is painted.
  b.chrono = "1:59.00";
  t.intake.traiter_message_cyrano(trame(b));
  const QRegion zone = garde.mettre_a_jour(t.ecran.traces(), l, h);
  EXPECT_FALSE(zone.isEmpty());
  const QRect boite = zone.boundingRect();
  EXPECT_LT(double(boite.width()) * boite.height(), 0.15 * l * h);
  EXPECT_LT(essai::part_differente(garde.image().convertToFormat(QImage::Format_RGB32),
                                   peint_en_entier(t.ecran, l, h)),
            0.0005);
  // The same recording again: nothing painted.
  EXPECT_TRUE(garde.mettre_a_jour(t.ecran.traces(), l, h).isEmpty());
}

TEST(EcranGarde, TheWindowShowsTheFramesItReceives) {
  essai::installer_lecteur_images_essai();
  installer_fenetres_qt();
  essai::DossierTemporaire d;
  TFicheEcranPiste f;
  f.reglages.dossier_drapeaux = essai::donnees_piste();
  f.reglages.dossier_photos = essai::donnees_piste();
  FenetreQt fen(f);
  f.montrer();
  fen.resize(900, 560);
  QApplication::processEvents();
  QWidget* ecran = fen.widget_de(f.ImageEcran);
  ASSERT_NE(ecran, nullptr);
  Bout b;
  auto montre = [&](const std::string& quand) {
    f.recevoir(DatagrammeUdp{"127.0.0.1", 5000, trame(b)});
    QApplication::processEvents();
    const QImage vue = ecran->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EtatPiste e = f.etat;
    ReglagesPiste r = f.reglages;
    EXPECT_LT(essai::part_differente(vue, essai::rendre_ecran(e, r, vue.width(), vue.height())),
              0.005)
        << quand;
  };
  montre("first frame");
  b.score_g = "5";
  b.priorite = "L";
  b.chrono = "0:42.00";
  montre("a touch and priority");
  b.jaune_g = "1";
  b.rouge_d = "1";
  montre("cards");
  installer_service_fenetres(nullptr);
}

}  // namespace
}  // namespace valdore
