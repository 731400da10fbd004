// The commands of team events in the main window's competition menu, until the tables window
// and the pools window offer them: who starts in the tables (the who-starts dialog), the
// draw of the low relay ranks in the tables and in the current round of team pools. The
// main window's start-up calls installer_commandes_equipes once its menus exist; the items
// go at the end of its competition menu.
#pragma once

namespace valdore {

class TFicheAppli;

// Adds the three items with their handlers and captions (hidden on a display station).
void installer_commandes_equipes(TFicheAppli& fenetre);
// Each command: on the main computer, with a team competition open (otherwise the user is
// told, "pas_compe_equipes"); true when it ran.
bool commande_qui_commence_tableaux();
bool commande_qui_1_4_tableaux();
bool commande_qui_1_4_poules();

}  // namespace valdore
