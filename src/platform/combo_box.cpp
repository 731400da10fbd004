/*
 * Keeps a list of strings, the chosen index and the text shown, and reports changes through
 * signaler. The fixer_ methods change the state without running a handler. The _par_utilisateur
 * methods are the user's path and do run the handlers.
 */
#include "platform/combo_box.h"

namespace valdore {

void ListeDeroulante::ajouter_element(const std::string& t) {
  elements_.push_back(t);
  signaler(Aspect::contenu);
}

void ListeDeroulante::vider() {
  elements_.clear();
  indice_ = -1;
  texte_.clear();
  signaler(Aspect::contenu);
}

void ListeDeroulante::fixer_indice(int i) {
  // With 3 items, 3 and -4 both become -1, which means no choice.
  if (i < 0 || i >= static_cast<int>(elements_.size())) i = -1;
  if (i == indice_) return;
  indice_ = i;
  texte_ = i >= 0 ? elements_[static_cast<size_t>(i)] : std::string();
  signaler(Aspect::selection);
}

std::string ListeDeroulante::texte() const { return texte_; }

void ListeDeroulante::fixer_texte(const std::string& t) {
  int trouve = -1;
  for (size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i] == t) {
      trouve = static_cast<int>(i);
      break;
    }
  if (liste_seule_) {
    // Text that matches no item arrives here as -1 and is not stored.
    fixer_indice(trouve);
    return;
  }
  indice_ = trouve;
  texte_ = t;
  signaler(Aspect::selection);
}

void ListeDeroulante::fixer_liste_seule(bool l) {
  if (l == liste_seule_) return;
  liste_seule_ = l;
  signaler(Aspect::apparence);
}

void ListeDeroulante::choisir_par_utilisateur(int i) {
  if (!actif()) return;
  fixer_indice(i);
  // Runs even when the same item is chosen again. The copy keeps the function alive if the handler
  // replaces sur_changement.
  if (sur_changement) {
    auto handler = sur_changement;
    handler();
  }
}

void ListeDeroulante::entrer_par_utilisateur() {
  if (sur_entree) {
    auto handler = sur_entree;
    handler();
  }
}

void ListeDeroulante::sortir_par_utilisateur() {
  if (sur_sortie) {
    auto handler = sur_sortie;
    handler();
  }
}

}  // namespace valdore
