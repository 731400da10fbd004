// Answering the entity search dialog on screen in the window tests: the answer is queued and
// given once the dialog is up (the entity's line chosen and OK clicked, or cancel).
// Header-only: it is used by the executables that link the entity tables.
#pragma once

#include "entities/windows/search_dialog.h"
#include "lang/values.h"
#include "platform/qt/qt_form.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace valdore::essai {

// Chooses the entity in the search dialog that is on screen now (cancel for nil).
inline void choisir_dans_recherche_montree(Alo* choisi) {
  auto* r = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
  ASSERT_NE(r, nullptr);
  auto* c = dynamic_cast<TchercheEnt*>(r->fiche());
  ASSERT_NE(c, nullptr);
  for (int i = 0; i < c->ListBox1.nombre(); ++i)
    if (c->ListBox1.objet(i) == choisi) c->ListBox1.fixer_indice(i);
  qobject_cast<QPushButton*>(r->widget_de(choisi ? c->ButtonOK : c->ButtonAnnuler))->click();
}

// The answer of the next search dialog.
inline void repondre_recherche(Alo* choisi) {
  QTimer::singleShot(0, qApp, [choisi] { choisir_dans_recherche_montree(choisi); });
}

// The answers of two searches in a row (a fencer, then his opponent): the second is queued
// before the first is given, so that it waits for the second dialog.
inline void repondre_deux_recherches(Alo* premier, Alo* second) {
  QTimer::singleShot(0, qApp, [premier, second] {
    repondre_recherche(second);
    choisir_dans_recherche_montree(premier);
  });
}

}  // namespace valdore::essai
