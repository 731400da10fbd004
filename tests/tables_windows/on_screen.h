// Driving a modal window of the tables in a test: the window is opened the way the program
// opens it, and the test's actions run on it once the Qt dialogs service shows it; real clicks
// on its buttons and check boxes.
#pragma once

#include "platform/qt/qt_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace valdore::essai {

// Runs `actions` on the modal window once it is on screen (then closes it when it is still
// open) while `ouvrir` opens it; false when nothing came on screen.
inline bool sur_ecran(const std::function<void()>& ouvrir,
                      const std::function<void(DialogueFicheQt&)>& actions) {
  struct Etat {
    bool montre = false, fini = false;
    int essais = 0;
    std::function<void(DialogueFicheQt&)> actions;
    std::function<void()> agir;
  };
  auto etat = std::make_shared<Etat>();
  etat->actions = actions;
  std::weak_ptr<Etat> faible = etat;
  etat->agir = [faible] {
    auto e = faible.lock();
    if (!e || e->fini) return;
    auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
    if (!d) {
      if (++e->essais < 200) QTimer::singleShot(10, qApp, e->agir);
      return;
    }
    e->montre = true;
    e->fini = true;
    d->synchroniser();
    QApplication::processEvents();
    e->actions(*d);
    if (d->isVisible()) d->close();
  };
  QTimer::singleShot(0, qApp, etat->agir);
  ouvrir();
  etat->fini = true;
  return etat->montre;
}

// A real click on a shown push button or check box of the window.
inline void cliquer_controle(DialogueFicheQt& d, const Controle& c) {
  QWidget* w = d.widget_de(c);
  ASSERT_NE(w, nullptr) << c.nom();
  ASSERT_TRUE(w->isVisible()) << c.nom();
  if (auto* b = qobject_cast<QPushButton*>(w))
    b->click();
  else if (auto* k = qobject_cast<QCheckBox*>(w))
    k->click();
  QApplication::processEvents();
}

}  // namespace valdore::essai
