// The piste table's own window (its console, protocol panel, piste buttons and status panel)
// belongs to the pistes' windows library, above the entity tables: the table windows ask for
// it through this seam when they make the piste table, and start-up installs the real one.
// Without one installed the piste table is a plain table window.
#pragma once

#include <functional>

namespace valdore {

class TFicheEntites;

// Builds the piste window's controls on the piste table t and places the window.
using PreparateurFenetrePistes = std::function<void(TFicheEntites& t)>;
void installer_fenetre_table_pistes(PreparateurFenetrePistes p);
// Runs the installed one on t; nothing when none is installed.
void preparer_fenetre_pistes(TFicheEntites& t);

}  // namespace valdore
