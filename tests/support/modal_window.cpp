/*
 * Drives widgets with Qt events sent from the test's own thread, then runs the pending events
 * before returning, so that the test can check the outcome on its next line. The preconditions are
 * fatal gtest assertions, which leave only the helper: the calling test goes on unless it checks
 * for the failure itself.
 */
#include "support/modal_window.h"

#include "platform/code_page.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace valdore::essai {

void taper_touches(QWidget* w, const std::string& latin1) {
  ASSERT_NE(w, nullptr);
  for (char c : latin1) {
    // The unsigned cast turns byte 0xE9 into U+00E9, since Latin-1 bytes equal their code points.
    // The key code stays unknown, so only the event's text carries the character.
    QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                QString(QChar(static_cast<unsigned char>(c))));
    QApplication::sendEvent(w, &k);
  }
  QApplication::processEvents();
}

void presser_touche(QWidget* w, int cle, const QString& texte) {
  ASSERT_NE(w, nullptr);
  QKeyEvent k(QEvent::KeyPress, cle, Qt::NoModifier, texte);
  QApplication::sendEvent(w, &k);
  QApplication::processEvents();
}

void cliquer_bouton(DialogueFicheQt& d, const Controle& bouton) {
  auto* b = qobject_cast<QAbstractButton*>(d.widget_de(bouton));
  ASSERT_NE(b, nullptr) << bouton.nom();
  ASSERT_TRUE(b->isVisible()) << bouton.nom();
  b->click();
  QApplication::processEvents();
}

void cliquer_bouton(FenetreQt& f, const Controle& bouton) {
  f.synchroniser();
  QApplication::processEvents();
  auto* b = qobject_cast<QAbstractButton*>(f.widget_de(bouton));
  ASSERT_NE(b, nullptr) << bouton.nom();
  ASSERT_TRUE(b->isEnabled()) << bouton.nom();
  b->click();
  QApplication::processEvents();
}

void cliquer_sous_menu(QMenu* menu, const std::string& sous_menu, const std::string& item) {
  auto action = [](QMenu* m, const std::string& legende, bool sous) -> QAction* {
    // The first match wins. With `sous` set, an item without a submenu is passed over even if its
    // caption is the same.
    for (QAction* a : m->actions())
      if ((!sous || a->menu()) && a->text().remove('&').toStdString() == vers_utf8(legende))
        return a;
    return nullptr;
  };
  ASSERT_NE(menu, nullptr);
  QAction* parent = action(menu, sous_menu, true);
  ASSERT_NE(parent, nullptr) << sous_menu;
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(parent).center());
  QApplication::processEvents();
  QMenu* sous = parent->menu();
  // The click may already have opened the submenu; it is popped up by hand only when it has not.
  if (!sous->isVisible()) sous->popup(menu->mapToGlobal(menu->actionGeometry(parent).topRight()));
  QApplication::processEvents();
  QAction* cible = action(sous, item, false);
  ASSERT_NE(cible, nullptr) << item;
  QTest::mouseClick(sous, Qt::LeftButton, Qt::NoModifier, sous->actionGeometry(cible).center());
  QApplication::processEvents();
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
  QApplication::processEvents();
}

}  // namespace valdore::essai
