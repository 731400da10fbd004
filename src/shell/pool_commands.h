// The commands of the pools and tables phases in the main window's competition menu, until
// the pools window offers them: composing the pools of the current round, closing the round,
// and the order sheet of team matches (the constitution of the tables is the tables window's
// own command; commande_constitution_tableaux stays for callers). The
// main window calls installer_commandes_poules once its menus exist; the items go at the end
// of its competition menu. Start-up also gives the composition what it needs of the main
// window (the immediate save).
#pragma once

namespace valdore {

class TFicheAppli;

// Adds the three items with their handlers and captions.
void installer_commandes_poules(TFicheAppli& fenetre);
// The command "constitution2": on the main computer, with a competition open, before the
// pools of a formula with rounds of pools (the phase then becomes the composition of round
// 1) or while the current round is to be composed; otherwise the user is told. True when
// pools were made.
bool commande_constitution_poules();
// The command that closes the current round: while the round is being fenced (otherwise the
// user is told). True when the round was closed.
bool commande_cloture_tour();
// The command "ConstitutionTableaux": on the main computer, with a competition open, the
// constitution of the next table to make (the tables window's own command); true when a
// table was placed.
bool commande_constitution_tableaux();
// The command "Saisiedelordredesequipes1" of a team competition: the order sheet of the team
// matches of the pools during the pools phase, else of the tables. False when there is none.
bool commande_ordre_equipes();

}  // namespace valdore
