#include "support/modal_window.h"

#include <QKeyEvent>
#include <QAbstractButton>
#include <gtest/gtest.h>

namespace valdore::essai {

void taper_touches(QWidget* w, const std::string& latin1) {
  ASSERT_NE(w, nullptr);
  for (char c : latin1) {
    QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(static_cast<unsigned char>(c))));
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

}  // namespace valdore::essai
