// Typing into a shown text field and choosing an item of a shown drop-down list, as a person
// does, in the window tests: the field's text selected and replaced by the keys typed; the
// item chosen and activated.
#pragma once

#include "platform/control.h"
#include "platform/qt/qt_form.h"
#include "support/modal_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>

namespace valdore::essai {

inline void taper_champ(DialogueFicheQt& d, const Controle& c, const std::string& latin1) {
  auto* e = qobject_cast<QLineEdit*>(d.widget_de(c));
  ASSERT_NE(e, nullptr) << c.nom();
  e->setFocus();
  e->selectAll();
  taper_touches(e, latin1);
  QApplication::processEvents();
}

inline void choisir_element(DialogueFicheQt& d, const Controle& c, int i) {
  auto* b = qobject_cast<QComboBox*>(d.widget_de(c));
  ASSERT_NE(b, nullptr) << c.nom();
  b->setCurrentIndex(i);
  emit b->activated(i);
  QApplication::processEvents();
}

}  // namespace valdore::essai
