// The commands of result entry in the main window's competition menu, until the pools and
// tables windows offer them: the pool entry grid (results, or pistes and referees), one pool
// bout, one table match, and the pistes and times of the table matches. Start-up calls
// installer_commandes_saisie once the main window's menus exist; the items go at the end of
// its competition menu and are hidden on a display station.
#pragma once

namespace valdore {

class TFicheAppli;

void installer_commandes_saisie(TFicheAppli& fenetre);

}  // namespace valdore
