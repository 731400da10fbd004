// The piste table's menu commands of the running pistes (by component name): the default
// automatic next-match mode (Nextmatchautodefaut1), HELLO to the selected piste (MenuHello),
// "lancer 1/s" (Check1par_s), and the apparatus simulation on every piste (lancerSimuToutes,
// ArreterSimulation1, ArreterSimuAppareils), the debug switches of the apparatus traces
// (WarningPiste1, LogCyrano1, TraceCyrano1, LogHello1) and the manual substitutes
// (RemplacantManuel1), each item checked while its switch is on.
//
// An auxiliary station refuses to start the simulation while results wait for the main
// computer's acknowledgement: starting it would empty that register and lose them.
#pragma once

#include <string>

namespace valdore {

class TFicheEntites;

// The command of that name on the chosen rows; false for a name it does not know.
bool commande_menu_table_pistes(TFicheEntites& t, const std::string& nom, int premiere, int derniere);
// The choice of the default automatic next-match mode; false when cancelled.
bool choisir_match_suivant_auto();
// Starts the simulation on every piste; false when refused or cancelled.
bool lancer_simulation_pistes(TFicheEntites& t);
void arreter_simulation_pistes();
bool simulation_en_cours();

}  // namespace valdore
