// The commands of the pools phase in the main window's competition menu, until the pools
// window offers them: composing the pools of the current round and closing the round. The
// main window calls installer_commandes_poules once its menus exist; the items go at the end
// of its competition menu. Start-up also gives the composition what it needs of the main
// window (the immediate save).
#pragma once

namespace valdore {

class TFicheAppli;

// Adds the two items with their handlers and captions, and sets the composition's hooks.
void installer_commandes_poules(TFicheAppli& fenetre);
// The command "constitution2": on the main computer, with a competition open, before the
// pools of a formula with rounds of pools (the phase then becomes the composition of round
// 1) or while the current round is to be composed; otherwise the user is told. True when
// pools were made.
bool commande_constitution_poules();
// The command that closes the current round: while the round is being fenced (otherwise the
// user is told). True when the round was closed.
bool commande_cloture_tour();

}  // namespace valdore
