/*
 * Holds the screen size and monitor list for the whole program; getters return copies, so a later
 * change does not reach values already taken.
 */
#include "platform/screen.h"

#include <algorithm>

namespace valdore {

namespace {
TailleEcran ecran;
std::vector<Moniteur> liste_moniteurs;
}  // namespace

TailleEcran taille_ecran() { return ecran; }

void fixer_taille_ecran(int largeur, int hauteur) {
  ecran.largeur = std::max(1, largeur);
  ecran.hauteur = std::max(1, hauteur);
}

}  // namespace valdore

namespace valdore {

std::vector<Moniteur> moniteurs() {
  // Built at each call, so it follows a later fixer_taille_ecran.
  if (liste_moniteurs.empty()) return {Moniteur{0, 0, ecran.largeur, ecran.hauteur}};
  return liste_moniteurs;
}

void fixer_moniteurs(std::vector<Moniteur> m) { liste_moniteurs = std::move(m); }

}  // namespace valdore
