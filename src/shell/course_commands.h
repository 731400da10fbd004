// The commands that change the course of the competition, in the main window's competition
// menu until the pools and tables windows offer them: redo the pools of the round, back to
// the previous round, simulated filling of the pools, redo a table, simulated filling of the
// tables, and the manual modification of the pools. Start-up calls
// installer_commandes_deroulement once the menus exist (beside installer_commandes_poules);
// the items go at the end of the competition menu and are hidden on a display station.
#pragma once

namespace valdore {

class TFicheAppli;

// Adds the items with their handlers and captions, and sets what the commands set off in
// the windows (the pools and tables windows refreshed through their services).
void installer_commandes_deroulement(TFicheAppli& fenetre);

// The handlers, on the main computer with a competition open; each answers whether the
// course was changed.
bool commande_refaire_tour();
bool commande_revenir_tour();
bool commande_remplissage_poules();
bool commande_refaire_tableau();
bool commande_remplissage_tableaux();
// The manual modification of the pools (its window installed by start-up,
// installer_fenetre_modification_poules).
bool commande_modifier_poules();

}  // namespace valdore
