#include "platform/screen.h"

#include <algorithm>

namespace valdore {

namespace {
TailleEcran ecran;
}

TailleEcran taille_ecran() { return ecran; }

void fixer_taille_ecran(int largeur, int hauteur) {
  ecran.largeur = std::max(1, largeur);
  ecran.hauteur = std::max(1, hauteur);
}

}  // namespace valdore
