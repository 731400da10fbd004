// Acting on a modal window as a person does, in the window tests: keys typed on a widget
// (each character of a Latin-1 text as one key event, or one key without text), a button
// clicked, and a window opened by the code under test acted on once it is on screen.
#pragma once

#include "platform/control.h"
#include "platform/qt/qt_form.h"

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QMenu;
class QWidget;

namespace valdore::essai {

// Each character as one key press sent to the widget; then the pending events.
void taper_touches(QWidget* w, const std::string& latin1);
// One key (Qt key code) with its text, if any.
void presser_touche(QWidget* w, int cle, const QString& texte = QString());
// Clicks the shown button (push or tool button) of the control (a test failure when it is not on
// screen).
void cliquer_bouton(DialogueFicheQt& d, const Controle& bouton);
// The same on a window shown as a main window, after bringing it in step with its form;
// the button must also be enabled.
void cliquer_bouton(FenetreQt& f, const Controle& bouton);
// In a pop-up menu on screen, the submenu captioned `sous_menu` opened by a click on its
// item, then its item captioned `item` clicked (captions in the program's code page, without
// their accelerator); the pop-ups are closed afterwards. A test failure when either is not
// there.
void cliquer_sous_menu(QMenu* menu, const std::string& sous_menu, const std::string& item);

// Runs `ouvrir`, which shows a modal form of class F and returns when it is closed; once the
// form is on screen, `actions` run on it, and the window is closed afterwards when they left
// it open (ended outright when it refuses to close). True when the form came on screen.
template <class F>
bool agir_sur_fenetre(const std::function<void()>& ouvrir,
                      const std::function<void(DialogueFicheQt&, F&)>& actions) {
  struct Etat {
    bool montre = false, fini = false;
    int essais = 0;
    std::function<void()> agir;
  };
  auto etat = std::make_shared<Etat>();
  std::weak_ptr<Etat> faible = etat;
  etat->agir = [faible, actions] {
    auto e = faible.lock();
    if (!e || e->fini) return;
    auto* d = dynamic_cast<DialogueFicheQt*>(QApplication::activeModalWidget());
    F* f = d ? dynamic_cast<F*>(d->fiche()) : nullptr;
    if (!f) {
      if (++e->essais < 200) QTimer::singleShot(10, qApp, e->agir);
      return;
    }
    e->montre = true;
    e->fini = true;
    d->synchroniser();
    QApplication::processEvents();
    actions(*d, *f);
    if (d->isVisible()) d->close();
    if (d->isVisible()) d->done(0);
  };
  QTimer::singleShot(0, qApp, etat->agir);
  ouvrir();
  etat->fini = true;
  return etat->montre;
}

}  // namespace valdore::essai
