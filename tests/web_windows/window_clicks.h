// Acting on the web windows as a person does: a text typed key by key into an edit of a
// window on screen, and an item of the window's menu bar clicked by the mouse.
#pragma once

#include "platform/edit_box.h"
#include "platform/menu.h"
#include "platform/qt/qt_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace valdore::essai {

// The edit emptied, then the text typed into it.
inline void retaper(FenetreQt& f, const ZoneSaisie& z, const std::string& t) {
  auto* ligne = qobject_cast<QLineEdit*>(f.widget_de(z));
  ASSERT_NE(ligne, nullptr);
  ligne->setFocus();
  ligne->selectAll();
  QTest::keyClick(ligne, Qt::Key_Backspace);
  QTest::keyClicks(ligne, QString::fromLatin1(t.c_str()));
  QApplication::processEvents();
}

// Opens the menu of the bar by the mouse and clicks the item in it.
inline void cliquer_menu_barre(FenetreQt& f, ElementMenu& menu, ElementMenu& element) {
  f.synchroniser();
  QMenuBar* barre = f.menuBar();
  QAction* a = f.action_de(menu);
  ASSERT_NE(a, nullptr);
  QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->actionGeometry(a).center());
  QApplication::processEvents();
  QMenu* m = f.menu_de(menu);
  for (int i = 0; i < 20 && m && !m->isVisible(); ++i) QTest::qWait(20);
  ASSERT_TRUE(m && m->isVisible());
  QAction* e = f.action_de(element);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->isVisible() && e->isEnabled());
  QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(e).center());
  QApplication::processEvents();
}

}  // namespace valdore::essai
