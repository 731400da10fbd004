// The tables engine behind the port that the rest of the program asks (services/
// table_services.h): the phase, the tables data, the table objects and their files.
#pragma once

#include "tables/formula_access.h"

namespace valdore {

// Installs the engine as the tables services (start-up); undone by
// installer_services_tableaux(nullptr).
void installer_services_tableaux_moteur();
// Puts the pools layer's ranking store (pools/ranking_store.h) behind the tables' rankings
// port, reading and writing only (the engine's tests); start-up installs the complete port
// made from port_classements_magasin. Tests that install nothing keep the port's store in
// memory.
void installer_classements_poules();
// The port's reading and writing of rankings through the pools' ranking store, the part that
// the program's complete port (start-up's, with the ranking by origin and the barrage) shares.
PortClassements port_classements_magasin();
// Puts the pools layer's pool store (pools/pool_store.h, pools/pool_results.h) behind the
// bout entry's pools port (start-up). Tests that install nothing keep the port's defaults.
void installer_poules_saisie();

}  // namespace valdore
