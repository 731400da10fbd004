// The commands of the "Fichier" menu that work on the competition folder: open (dialog,
// recent list, as auxiliary), close, backup now, backup folders and their period, the
// permanent copy, the permission to open by file, and quitting with its question. The main
// window calls installer_commandes_fichier once its menus exist; the items go into its
// "Fichier" menu before "Quitter".
#pragma once

#include <string>

namespace valdore {

class TFicheAppli;

// Adds the items and their handlers to the main window's file menu, installs the main
// window's share of opening and closing (tabs, ending the program, the recent menus) and
// sets the captions. Calling it again after a change of language sets the captions again.
void installer_commandes_fichier(TFicheAppli& fenetre);
void legendes_commandes_fichier(TFicheAppli& fenetre);
// Forgets the window (its destructor): the hooks installed go back to their defaults.
void retirer_commandes_fichier(TFicheAppli& fenetre);
// The open dialog (filter "Valdore|*.vdw", starting in the competitions folder); opens the
// chosen competition as main station. False when nothing was opened.
bool ouvrir_compe_dialogue();
// The main window's close query: true when the program may end.
bool fermeture_demandee(TFicheAppli& fenetre);

}  // namespace valdore
