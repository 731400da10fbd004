// The commands of the pools and tables phases in the main window's competition menu, until
// the pools and tables windows offer them: the order sheet of team matches (composing the pools
// of the current round, closing the round and constituting the next table are the pools and
// tables windows' own commands, and stay callable here). The
// main window calls installer_commandes_poules once its menus exist; the items go at the end
// of its competition menu. Start-up also gives the composition what it needs of the main
// window (the immediate save).
#pragma once

namespace valdore {

class TFicheAppli;

// The pools window of the run (start-up): made and docked in the main window's pools page,
// with what it asks of the main window (home tab, pools tab, pistes page, match entry) and
// the technical directorate's authorisation of the official-rules mode.
void installer_fenetre_poules_programme(TFicheAppli& fenetre);

// Adds the order sheet of team matches with its handler and caption.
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
