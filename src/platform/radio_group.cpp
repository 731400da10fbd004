/*
 * Keeps a group's caption, items and chosen index, and signals changes by aspect. Clicks go
 * through fixer_indice, as choices by the program do, but only clicks run sur_clic.
 */
#include "platform/radio_group.h"

namespace valdore {

void GroupeRadio::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
}

void GroupeRadio::ajouter_element(const std::string& t) {
  elements_.push_back(t);
  signaler(Aspect::contenu);
}

void GroupeRadio::vider() {
  elements_.clear();
  indice_ = -1;
  signaler(Aspect::contenu);
}

void GroupeRadio::fixer_indice(int i) {
  if (i < 0 || i >= static_cast<int>(elements_.size())) i = -1;
  if (i == indice_) return;
  indice_ = i;
  signaler(Aspect::selection);
}

void GroupeRadio::choisir_par_utilisateur(int i) {
  if (!actif() || i < 0 || i >= static_cast<int>(elements_.size())) return;
  fixer_indice(i);
  // Clicking the item already chosen signals nothing, yet still runs the handler.
  if (sur_clic) {
    auto handler = sur_clic;
    handler();
  }
}

}  // namespace valdore
