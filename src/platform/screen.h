// The size of the screen in reference pixels, for windows laid out at run time (dialogs
// that grow with their text, edit boxes sized to their field). A laptop screen until the
// programs set the size of the real screen (installer_services_qt does it).
#pragma once

namespace valdore {

struct TailleEcran {
  int largeur = 1366;
  int hauteur = 768;
};

TailleEcran taille_ecran();
void fixer_taille_ecran(int largeur, int hauteur);

}  // namespace valdore
