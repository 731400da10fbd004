// The binding's window and pop-up services, by real events: a pop-up menu that no window
// holds (the menus of a table docked into another form) pops up from a button's click and
// from a right click and its item reaches its handler; a form shown without a window gets
// one on screen and loses it when destroyed.
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_menus.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace valdore {
namespace {

// The services of the binding for one test, removed at its end.
struct ServicesFenetres {
  ServicesFenetres() {
    installer_fenetres_qt();
    installer_popups_qt();
  }
  ~ServicesFenetres() {
    installer_service_fenetres(nullptr);
    installer_service_popups(nullptr);
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    QApplication::processEvents();
  }
};

// A form whose panel is shown inside another form, the pop-up menu staying its own.
struct Table : Fiche {
  Panneau contenu{"PanelContenu"};
  Bouton bouton{"BtnMenu"};
  GrilleTexte grille{"Grille"};
  Menu popup{"PopupMenuTable"};
  int choix = 0;
  Table() : Fiche("Table") {
    bouton.fixer_limites(4, 4, 90, 24);
    grille.fixer_limites(4, 40, 300, 200);
    grille.fixer_nb_colonnes(3);
    grille.fixer_nb_lignes(5);
    contenu.fixer_limites(0, 0, 400, 300);
    contenu.ajouter(bouton);
    contenu.ajouter(grille);
    ajouter(contenu);
    popup.ajouter("Choisir1", "Choisir").sur_clic = [this] { ++choix; };
    ajouter_menu_popup(popup);
    bouton.sur_clic = [this] { popup.montrer_a_la_souris(10, 10); };
    grille.fixer_menu_popup(&popup);
  }
};

// Clicks the action of that name in the visible pop-up menu.
void cliquer_action(QMenu* q, const char* nom) {
  ASSERT_NE(q, nullptr);
  for (QAction* a : q->actions())
    if (a->objectName() == nom) {
      QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->actionGeometry(a).center());
      QApplication::processEvents();
      return;
    }
  ADD_FAILURE() << "no action " << nom;
}

TEST(ServicesFenetresQt, PopupsOfADockedPanelOpenFromTheButtonAndTheRightClick) {
  ServicesFenetres services;
  Fiche principale("Principale");
  principale.fixer_taille(500, 400);
  Table table;
  principale.ajouter(table.contenu);  // docked: the table's form has no window
  FenetreQt fen(principale);
  principale.montrer();
  fen.synchroniser();
  auto* bouton = qobject_cast<QPushButton*>(fen.widget_de(table.bouton));
  ASSERT_NE(bouton, nullptr);
  QTest::mouseClick(bouton, Qt::LeftButton);
  QApplication::processEvents();
  QMenu* q = popup_montre(table.popup);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), q);
  cliquer_action(q, "Choisir1");
  EXPECT_EQ(table.choix, 1);
  QApplication::processEvents();
  EXPECT_EQ(popup_montre(table.popup), nullptr);

  // A right click on the grid: the same menu.
  auto* vue = qobject_cast<QTableView*>(fen.widget_de(table.grille));
  ASSERT_NE(vue, nullptr);
  QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(20, 20),
                         vue->viewport()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(vue->viewport(), &clic);
  QApplication::processEvents();
  q = popup_montre(table.popup);
  ASSERT_NE(q, nullptr);
  cliquer_action(q, "Choisir1");
  EXPECT_EQ(table.choix, 2);
}

TEST(ServicesFenetresQt, AFormShownWithoutAWindowGetsOneUntilItIsDestroyed) {
  ServicesFenetres services;
  auto f = std::make_unique<Fiche>("Detachee");
  f->fixer_legende("Detachee");
  Bouton b("Btn");
  int clics = 0;
  b.sur_clic = [&] { ++clics; };
  f->ajouter(b);
  f->montrer();
  FenetreQt* w = fenetre_de_service(*f);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Detachee");
  w->synchroniser();
  auto* pb = qobject_cast<QPushButton*>(w->widget_de(b));
  ASSERT_NE(pb, nullptr);
  QTest::mouseClick(pb, Qt::LeftButton);
  EXPECT_EQ(clics, 1);
  // Shown again: the same window.
  f->cacher();
  EXPECT_FALSE(w->isVisible());
  f->montrer();
  EXPECT_EQ(fenetre_de_service(*f), w);
  EXPECT_TRUE(w->isVisible());
  f->ajouter(b);
  f->retirer(b);
  f.reset();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ServicesFenetresQt, AFormHeldByAWindowGetsNoSecondOne) {
  ServicesFenetres services;
  Fiche f("Tenue");
  FenetreQt fen(f);
  f.montrer();
  EXPECT_EQ(fenetre_de_service(f), nullptr);
  EXPECT_TRUE(fiche_tenue(f));
  EXPECT_TRUE(fen.isVisible());
}

}  // namespace
}  // namespace valdore
