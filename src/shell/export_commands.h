// The export commands of the main window's "Fichier" menu: the competition XML result files
// (the choice of the four layouts), the competition XML bases of all or of the present
// entities, the three rank lists, the television files, the timing-system start lists, the
// extraction of an entity base and the nations ranking. Start-up calls installer_commandes_export
// once the file menu exists; the items go after a separator before "Quitter".
#pragma once

namespace valdore {

class TFicheAppli;

// Adds the items with their handlers and captions. Calling it again sets
// the captions again.
void installer_commandes_export(TFicheAppli& fenetre);

// The commands themselves (the menu items call them).
// The choice of the four XML layouts is FicTransXML1Click (shell/main_commands.h).
// The entity bases: all entities, or the present ones. Nothing on an auxiliary or display
// station.
void BaseCompetitionTousClick();
void BaseCompetitionPresentsClick();
// Opens the nations ranking window (one for the run).
void ClassementNations1Click();

}  // namespace valdore
