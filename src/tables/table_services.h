// The tables engine behind the port that the rest of the program asks (services/
// table_services.h): the phase, the tables data, the table objects and their files.
#pragma once

namespace valdore {

// Installs the engine as the tables services (start-up); undone by
// installer_services_tableaux(nullptr).
void installer_services_tableaux_moteur();

}  // namespace valdore
