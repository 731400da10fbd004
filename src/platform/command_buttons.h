// Push buttons of dialogs: a button may be the default one (Enter presses it when no other
// button has the focus) or the cancel one (Escape presses it), and may take the keyboard
// focus (Enter then presses it). A speed button is a flat button that never takes the
// focus. Both are buttons (platform/simple_controls.h): the modal result and the click
// handler work as there.
#pragma once

#include "platform/focus.h"
#include "platform/simple_controls.h"

#include <functional>
#include <string>

namespace valdore {

class Conteneur;

class BoutonCommande : public Bouton, public Focalisable {
 public:
  explicit BoutonCommande(std::string nom) : Bouton(std::move(nom)) { fixer_taille(75, 25); }

  bool defaut() const { return defaut_; }
  void fixer_defaut(bool d);
  bool annulation() const { return annulation_; }
  void fixer_annulation(bool a);

  // Place in the tab order of its container (lower first); 0 by default.
  int ordre_tab() const { return ordre_tab_; }
  void fixer_ordre_tab(int n);

  // Keyboard focus within its form (platform/focus.h).
  void prendre_focus() { donner_focus(*this); }
  bool a_le_focus() { return focus_de(fiche()) == this; }
  void perdre_focus() { retirer_focus(*this); }
  Fiche* fiche_focus() override { return fiche(); }

  // The mouse moves over the button (the binding calls it).
  void bouger_souris() {
    if (sur_mouvement_souris) sur_mouvement_souris();
  }
  std::function<void()> sur_mouvement_souris;

 protected:
  void focus_perdu() override { signaler(Aspect::selection); }
  void focus_recu() override { signaler(Aspect::selection); }

 private:
  bool defaut_ = false;
  bool annulation_ = false;
  int ordre_tab_ = 0;
};

class BoutonRapide : public Bouton {
 public:
  explicit BoutonRapide(std::string nom) : Bouton(std::move(nom)) { fixer_taille(75, 25); }
};

// The Enter key in a form: an edit box with the focus whose Enter handler takes the key
// keeps it (no button is pressed); else presses the focused button of the form when there
// is one, else its visible default button. False when no button was pressed.
bool touche_entree(Conteneur& fiche);
// The Escape key: presses the visible cancel button of the form. False when there is none.
bool touche_echap(Conteneur& fiche);
// The visible, enabled command button of the form that comes first in the tab order
// (then in child order), or nullptr.
BoutonCommande* premier_bouton_tab(Conteneur& fiche);

}  // namespace valdore
