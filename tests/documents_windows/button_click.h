// A real click on a button of a window of the binding, found by its control name, as the
// user clicks it; the events it causes are run before returning.
#pragma once

#include "platform/qt/qt_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <gtest/gtest.h>

namespace valdore::essai {

inline void cliquer_bouton_nomme(FenetreQt& qt, const char* nom) {
  qt.synchroniser();
  auto* b = qt.findChild<QAbstractButton*>(nom);
  ASSERT_NE(b, nullptr) << nom;
  b->click();
  QApplication::processEvents();
}

}  // namespace valdore::essai
