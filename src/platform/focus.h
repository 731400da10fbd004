// The keyboard focus of each form: the one control of the form that keys go to while the
// form is active (edit boxes and command buttons take it). Moving the focus inside a form
// tells the control that loses it, then the one that gets it; the focus of another form is
// not touched, so that a modal dialog taking the focus leaves the field of the window below
// as it was.
#pragma once

namespace valdore {

class Fiche;

class Focalisable {
 public:
  virtual ~Focalisable();
  // The form in which the control takes the focus (nullptr outside any form).
  virtual Fiche* fiche_focus() = 0;

 protected:
  friend void donner_focus(Focalisable& c);
  friend void retirer_focus(Focalisable& c);
  virtual void focus_perdu() = 0;
  virtual void focus_recu() = 0;
};

// The control that has the focus of the form, or nullptr.
Focalisable* focus_de(const Fiche* f);
// Gives the control the focus of its form: the control that had it is told first.
void donner_focus(Focalisable& c);
// The control loses the focus of its form (it is told) when it has it.
void retirer_focus(Focalisable& c);

}  // namespace valdore
