// Bindings of the control kinds that the form binding (qt_form.cpp) does not make itself:
// the edit box (QLineEdit), the radio group (QGroupBox of QRadioButton), command and speed
// buttons (QPushButton, QToolButton), the drop-down list (QComboBox), the list box
// (QListWidget), the check box (QCheckBox), the scroll bar (QScrollBar), the track bar
// (QSlider) and the splitter (a drag bar). The form binding asks creer_lien_externe first for every
// control; a kind known here gets its widget and its own binding, which follows the control's
// specific aspects (text, caret, items, focus), while the form binding keeps applying the aspects
// every control has (geometry, visibility, enabled flag, font and colours).
#pragma once

#include "platform/observable.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace valdore {

class Controle;

class LienExterne : public Observateur {
 public:
  LienExterne(Controle& c, QWidget* w);
  ~LienExterne() override;
  QWidget* widget() const { return w_; }
  void changement(Observable& source, const Changement& ch) final;
  // Applies every specific aspect once, after the widget is made.
  void appliquer_tout();
  // Lets go of the control now: nothing more is applied nor sent (the link is destroyed
  // after the events under way, one of which may be its own widget's).
  void detacher();

 protected:
  virtual void appliquer(const Changement& ch) = 0;
  virtual void oublier() {}
  // Runs a call made on the user's behalf; the notifications it causes are not applied while
  // it runs (the widget is still handling the user's event): the whole state is applied
  // once it is over.
  template <class F>
  void transmettre(F&& f);

  Controle* c_;
  QPointer<QWidget> w_;
  QObject garde_;  // context of the widget's connections
  int application_ = 0;
  bool transmission_ = false;
};

// The binding of a control of a kind known here, or nullptr.
std::unique_ptr<LienExterne> creer_lien_externe(Controle& c, QWidget* parent);

// The bindings of each kind (one file each).
std::unique_ptr<LienExterne> lier_zone_saisie(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_groupe_radio(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_bouton_commande(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_liste_deroulante(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_boite_liste(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_barre_defilement(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_barre_de_suivi(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_case_a_cocher(Controle& c, QWidget* parent);
std::unique_ptr<LienExterne> lier_separateur(Controle& c, QWidget* parent);

// Sets the screen size of platform/screen.h from the primary screen.
void installer_ecran_qt();

}  // namespace valdore

#include "platform/control.h"
#include "platform/error_hook.h"

namespace valdore {

template <class F>
void LienExterne::transmettre(F&& f) {
  if (!c_ || application_) return;
  const std::string source = c_->nom();
  transmission_ = true;
  proteger(source, std::forward<F>(f));
  transmission_ = false;
  appliquer_tout();
}

}  // namespace valdore
