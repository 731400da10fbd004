// The seam through which the subsystem opens the referee assignment window: start-up installs
// the window's opener; until then affecter_arbitres tells the user the part is not there.
#pragma once

#include "lang/values.h"

#include <functional>

namespace valdore {

// Opens the window for the pools of a round (poules) or for tables (nil: the choice dialog
// names them; a table name: that table and those starting with it).
using OuvrirAffectation = std::function<void(bool poules, int tour, Alo* tableau)>;
void installer_fenetre_affectation(OuvrirAffectation ouvrir);
const OuvrirAffectation& fenetre_affectation();

}  // namespace valdore
