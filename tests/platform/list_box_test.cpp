// The list box: lines with their objects, single and multiple selection, the user's clicks
// and double clicks, and the lines of a Qt list widget following it.
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/qt/qt_form.h"

#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(BoiteListe, SingleAndMultipleSelection) {
  BoiteListe b("b");
  int a = 1, c = 3;
  b.ajouter("un", &a);
  b.ajouter("trois", &c);
  b.inserer(1, "deux");
  ASSERT_EQ(b.nombre(), 3);
  EXPECT_EQ(b.texte(1), "deux");
  EXPECT_EQ(b.objet(2), &c);
  b.fixer_indice(2);
  EXPECT_TRUE(b.selectionne(2));
  b.fixer_selectionne(0, true);  // single selection: the chosen line moves
  EXPECT_FALSE(b.selectionne(2));
  EXPECT_EQ(b.indice(), 0);
  b.supprimer(0);
  EXPECT_EQ(b.indice(), -1);
  b.fixer_multi_selection(true);
  b.fixer_selectionne(0, true);
  b.fixer_selectionne(1, true);
  EXPECT_EQ(b.nb_selectionnes(), 2);
  b.tout_selectionner(false);
  EXPECT_EQ(b.nb_selectionnes(), 0);
  int clics = 0, doubles = 0;
  b.sur_clic = [&] { ++clics; };
  b.sur_double_clic = [&] { ++doubles; };
  b.selectionner_par_utilisateur({0, 1}, 1);
  EXPECT_EQ(b.nb_selectionnes(), 2);
  EXPECT_EQ(b.indice(), 1);
  b.double_cliquer_par_utilisateur(0);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(doubles, 1);
  b.fixer_actif(false);
  b.double_cliquer_par_utilisateur(0);
  EXPECT_EQ(doubles, 1);
}

TEST(BoiteListe, AQtListWidgetFollowsTheLinesAndTheSelection) {
  Fiche f("F");
  BoiteListe b("Liste");
  b.fixer_multi_selection(true);
  f.ajouter(b);
  FenetreQt fenetre(f);
  f.montrer();
  b.remplacer({"A", "B", "C"}, {nullptr, nullptr, nullptr});
  b.fixer_selectionne(2, true);
  QApplication::processEvents();
  auto* w = qobject_cast<QListWidget*>(fenetre.widget_de(b));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->count(), 3);
  EXPECT_EQ(w->item(1)->text(), "B");
  EXPECT_TRUE(w->item(2)->isSelected());
  // The user's selection on screen reaches the control.
  w->item(0)->setSelected(true);
  QApplication::processEvents();
  EXPECT_TRUE(b.selectionne(0));
  EXPECT_TRUE(b.selectionne(2));
}

}  // namespace
}  // namespace valdore
