// The track bar: its state kept within its scale, the change handler run only by the user's
// move, and on screen a QSlider that follows the state and hands the user's keys and drags
// back to the control.
#include "platform/form.h"
#include "platform/qt/qt_form.h"
#include "platform/track_bar.h"

#include <QApplication>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(BarreDeSuivi, KeepsItsPositionOnTheScaleAndOnlyTheUserRunsTheHandler) {
  BarreDeSuivi b("TrackBarNat1");
  int changements = 0;
  b.sur_changement = [&] { ++changements; };
  b.fixer_plage(0, 8);
  struct Cas {
    int demande, attendu;
  };
  for (const Cas& c : {Cas{5, 5}, Cas{12, 8}, Cas{-3, 0}}) {
    b.fixer_position(c.demande);
    EXPECT_EQ(b.position(), c.attendu) << c.demande;
  }
  EXPECT_EQ(changements, 0);
  b.deplacer_par_utilisateur(9);
  EXPECT_EQ(b.position(), 8);
  EXPECT_EQ(changements, 1);
  b.deplacer_par_utilisateur(8);  // no change, no handler
  EXPECT_EQ(changements, 1);
  b.fixer_actif(false);
  b.deplacer_par_utilisateur(2);
  EXPECT_EQ(b.position(), 8);
  EXPECT_EQ(changements, 1);
  // A narrower scale pulls the position in; a maximum below the minimum is the minimum.
  b.fixer_plage(0, 6);
  EXPECT_EQ(b.position(), 6);
  b.fixer_plage(3, 1);
  EXPECT_EQ(b.maximum(), 3);
  EXPECT_EQ(b.position(), 3);
}

struct FicheBarre : Fiche {
  BarreDeSuivi barre{"TrackBarAssezMatchs"};
  int changements = 0;
  FicheBarre() : Fiche("FicheBarre") {
    fixer_limites(10, 10, 300, 100);
    barre.fixer_limites(10, 10, 200, 25);
    barre.fixer_plage(0, 6);
    barre.fixer_position(1);
    barre.sur_changement = [this] { ++changements; };
    ajouter(barre);
  }
};

TEST(BarreDeSuiviQt, TheSliderFollowsTheStateAndTheUsersKeysMoveTheBar) {
  FicheBarre f;
  FenetreQt fen(f);
  f.montrer();
  auto* curseur = qobject_cast<QSlider*>(fen.widget_de(f.barre));
  ASSERT_NE(curseur, nullptr);
  EXPECT_EQ(curseur->orientation(), Qt::Horizontal);
  EXPECT_EQ(curseur->minimum(), 0);
  EXPECT_EQ(curseur->maximum(), 6);
  EXPECT_EQ(curseur->value(), 1);
  // The program moves it: the slider follows, no handler.
  f.barre.fixer_position(4);
  EXPECT_EQ(curseur->value(), 4);
  EXPECT_EQ(f.changements, 0);
  // The user's keys: one step right, then the end of the scale.
  curseur->setFocus();
  QTest::keyClick(curseur, Qt::Key_Right);
  EXPECT_EQ(f.barre.position(), 5);
  EXPECT_EQ(f.changements, 1);
  QTest::keyClick(curseur, Qt::Key_End);
  EXPECT_EQ(f.barre.position(), 6);
  EXPECT_EQ(f.changements, 2);
  // Home brings it back to the start of the scale.
  QTest::keyClick(curseur, Qt::Key_Home);
  EXPECT_EQ(f.barre.position(), 0);
  EXPECT_EQ(curseur->value(), 0);
  EXPECT_EQ(f.changements, 3);
  // A new scale reaches the slider.
  f.barre.fixer_plage(0, 8);
  EXPECT_EQ(curseur->maximum(), 8);
  // Disabled, the slider is disabled too.
  f.barre.fixer_actif(false);
  EXPECT_FALSE(curseur->isEnabled());
}

}  // namespace
}  // namespace valdore
