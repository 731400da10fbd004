// What the window tests of the tables documents share: a real click on any shown button,
// check box or radio button of a modal window (and on item i of a radio group), the table of
// 64 of 50 fencers constituted (tables named "tableau de 64" ... "tableau de 2"), and the
// tables window put on screen with its Doc button clicked, the item of a caption found in the
// pop-up menu.
#pragma once

#include "lang/objects.h"
#include "platform/control.h"
#include "platform/qt/qt_form.h"
#include "tables/constitution.h"
#include "tables/table_fixture.h"
#include "tables/windows/tables_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore::essai {

inline void cliquer_bouton_ou_case(DialogueFicheQt& d, const Controle& c) {
  auto* b = qobject_cast<QAbstractButton*>(d.widget_de(c));
  ASSERT_NE(b, nullptr) << c.nom();
  ASSERT_TRUE(b->isVisible()) << c.nom();
  b->click();
  QApplication::processEvents();
}

inline void choisir_radio(DialogueFicheQt& d, const Controle& groupe, int i) {
  QWidget* w = d.widget_de(groupe);
  ASSERT_NE(w, nullptr) << groupe.nom();
  const QList<QRadioButton*> r = w->findChildren<QRadioButton*>();
  ASSERT_LT(i, r.size()) << groupe.nom();
  r[i]->click();
  QApplication::processEvents();
}

class DocumentsTableauxEssai : public CompetitionEssai {
 protected:
  // The 50 fencers ranked after the pools into the table of 64, constituted.
  void table_de_64() {
    std::vector<Alo*> t = tireurs(50, {"LYON", "NICE", "METZ", "BREST", "DIJON"});
    serie("a", 64, 2, "((classement_initial 1 64))");
    groupes("a", 64);
    for (int n = 64; n >= 2; n /= 2)
      put_prop(description("a" + std::to_string(n)), StrToChaine("tableau de " + std::to_string(n)),
               StrToSym("nom_etendu"));
    classement_poules(t);
    port_.reponses.push_back(true);
    ASSERT_TRUE(constituer());
  }
  // The tables window on screen, its Doc button clicked: the pop-up menu shown.
  static QMenu* menu_doc(FenetreQt& fen) {
    TFicheTableaux& f = fenetre_tableaux();
    f.fixer_taille(1200, 800);
    f.montrer();
    f.lancer_tableaux(false);
    f.redessiner(0, true);
    fen.synchroniser();
    QApplication::processEvents();
    auto* b = qobject_cast<QPushButton*>(fen.widget_de(f.BtnDoc));
    EXPECT_NE(b, nullptr);
    if (!b) return nullptr;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  static QAction* action(QMenu* m, const std::string& texte) {
    if (!m) return nullptr;
    for (QAction* a : m->actions())
      if (a->text().toStdString() == texte) return a;
    return nullptr;
  }
  static void fermer_menus() {
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
  }
};

}  // namespace valdore::essai
