#include "platform/splitter.h"

#include <algorithm>

namespace valdore {

Separateur::Separateur(std::string nom) : Controle(std::move(nom)) {
  fixer_taille(100, 5);
  fixer_alignement(Alignement::haut);
}

void Separateur::fixer_taille_min(int t) { taille_min_ = std::max(0, t); }

bool Separateur::horizontal() const {
  return alignement() == Alignement::haut || alignement() == Alignement::bas;
}

void Separateur::glisser_par_utilisateur(int distance) {
  if (!actif() || !cible_ || distance == 0) return;
  const bool h = horizontal();
  const int avant = h ? cible_->hauteur() : cible_->largeur();
  // A bar below or right of its target grows it when moved down or right; a bar aligned to
  // the bottom or the right stands before its target and shrinks it then.
  const bool apres_cible = alignement() == Alignement::haut || alignement() == Alignement::gauche;
  int taille = std::max(taille_min_, avant + (apres_cible ? distance : -distance));
  if (sur_redimension_possible) sur_redimension_possible(taille);
  taille = std::max(taille_min_, taille);
  if (taille == avant) return;
  if (h)
    cible_->fixer_hauteur(taille);
  else
    cible_->fixer_largeur(taille);
  if (sur_deplacement) sur_deplacement();
}

}  // namespace valdore
