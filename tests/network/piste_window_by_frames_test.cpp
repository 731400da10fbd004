// The piste window of a piste linked to a scripted apparatus on loopback follows the bout
// from the apparatus' reports alone: scores, lamps, cards, priority and clock, then the end
// of the bout; offscreen screenshots of both moments.
#include "base/texts.h"
#include "network/frames_fixture.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form.h"
#include "referees_pistes/referees_pistes_services.h"
#include "referees_pistes/windows/piste_window.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace valdore {
namespace {

class FenetrePisteParTrames : public essai::PisteParTrames {
 protected:
  void SetUp() override {
    PisteParTrames::SetUp();
    installer_dialogues(&dialogues_qt_);
    installer_services_arbitres_pistes();
    installer_fenetres_pistes();
    // The pistes again, now with their windows.
    liberer_fenetres_pistes();
    for (Alo* e : pistes_) fiche_de_piste(e)->mode_suivant = "Automatique";
  }
  void TearDown() override {
    liberer_fenetres_pistes();
    installer_fabrique_vue_piste(nullptr);
    installer_services_arbitres(nullptr);
    installer_dialogues(nullptr);
    PisteParTrames::TearDown();
  }
  DialoguesQt dialogues_qt_;
};

TEST_F(FenetrePisteParTrames, FollowsABoutFromItsApparatus) {
  inscrits_en_poules(8, 1);
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  FichePiste* f = fiche_de_piste(pistes_[0]);
  auto* w = dynamic_cast<TFichePiste*>(f->vue());
  ASSERT_NE(w, nullptr);
  FenetreQt qt(*w);
  w->montrer();
  qt.synchroniser();
  // A touch on the right, the lamp on, a yellow card on the left, priority right, 01:23.
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 3, 2, "F", "U", "U", "R"), t));
  t.g.chrono = "01:23";
  t.droite.lampe = "1";
  t.gauche.jaune = "1";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  essai::attendre([&] { return f->chrono == "01:23"; });
  qt.synchroniser();
  EXPECT_EQ(w->LabelChrono.legende(), "01:23");
  EXPECT_EQ(w->LabelPriorite2.legende(), texte_maj("Droite"));
  EXPECT_TRUE(qt.widget_de(w->LampeVerte)->isVisible());
  auto* droite = qobject_cast<QLineEdit*>(qt.widget_de(w->SpinEditDte));
  auto* gauche = qobject_cast<QLineEdit*>(qt.widget_de(w->SpinEditGche));
  ASSERT_TRUE(droite && gauche);
  EXPECT_EQ(droite->text().toStdString(), "3");
  EXPECT_EQ(gauche->text().toStdString(), "2");
  QApplication::processEvents();
  const std::string png = essai::capturer(qt, "piste_window_following_its_apparatus");
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
  // The end of the bout: recorded, acknowledged, the piste waits for NEXT.
  EXPECT_EQ(envoyer_info(info(disp, 5, 2, "E", "V", "D")), "");
  EXPECT_FALSE(appareil_.attendre_texte("|ACK|").empty());
  qt.synchroniser();
  EXPECT_FALSE(f->match_en_cours());
  QApplication::processEvents();
  EXPECT_FALSE(essai::capturer(qt, "piste_window_after_the_apparatus_ended_the_bout").empty());
}

}  // namespace
}  // namespace valdore
