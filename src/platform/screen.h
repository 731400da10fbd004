// The size of the screen in reference pixels, for windows laid out at run time (dialogs
// that grow with their text, edit boxes sized to their field). A laptop screen until the
// programs set the size of the real screen (installer_services_qt does it). The monitors'
// rectangles, in the toolkit's order, serve the windows placed on a chosen monitor.
#pragma once

#include <vector>

namespace valdore {

struct TailleEcran {
  int largeur = 1366;
  int hauteur = 768;
};

TailleEcran taille_ecran();
void fixer_taille_ecran(int largeur, int hauteur);

struct Moniteur {
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
};
// The monitors in the toolkit's order; until they are set, one monitor of the screen's size.
std::vector<Moniteur> moniteurs();
// Sets them (an empty list: back to the one monitor of the screen's size).
void fixer_moniteurs(std::vector<Moniteur> m);

}  // namespace valdore
