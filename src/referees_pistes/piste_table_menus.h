// The piste table's menu commands of the running pistes (by component name): the default
// automatic next-match mode (Nextmatchautodefaut1), HELLO to the selected piste (MenuHello),
// "lancer 1/s" (Check1par_s), and the apparatus simulation on every piste (lancerSimuToutes,
// ArreterSimulation1, ArreterSimuAppareils), the debug switches of the apparatus traces
// (WarningPiste1, LogCyrano1, TraceCyrano1, LogHello1) and the manual substitutes
// (RemplacantManuel1), each item checked while its switch is on; the switches of the piste
// display programs, the Cyrillic names (kept on the competition), the mark in the run log and
// the IP conflicts question; the sending mode of an auxiliary station.
//
// An auxiliary station refuses to start the simulation while results wait for the main
// computer's acknowledgement: starting it would empty that register and lose them.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

class TFicheEntites;

// The command of that name on the chosen rows; false for a name it does not know.
bool commande_menu_table_pistes(TFicheEntites& t, const std::string& nom, int premiere,
                                int derniere);
// The choice of the default automatic next-match mode; false when cancelled.
bool choisir_match_suivant_auto();
// Starts the simulation on every piste; false when refused or cancelled.
bool lancer_simulation_pistes(TFicheEntites& t);
void arreter_simulation_pistes();
bool simulation_en_cours();

// The apparatus protocol version, "1.0" or "1.1": read once from the option versionCyrano
// (anything but "1.1" is "1.0"), changed by the protocol choice.
const std::string& version_cyrano();
// Puts the version in force (what the protocol choice confirms): the options keep it.
void fixer_version_cyrano(const std::string& version);
// The protocol panel (PanelCyrano): "Cyrano 1.0" on aqua, "Cyrano 1.1 (P-card)" on yellow,
// "No protocol" on silver; the network side is told the version in force.
void afficher_protocole_cyrano();
// The protocol choice of the panel's click: stored in the options, the panel refreshed.
void choisir_protocole_cyrano();
// How the apparatus know the fencers (ComboID): 0 by their key (cle), 1 by their ID.
int identifiant_tireurs();
void fixer_identifiant_tireurs(int indice);
// What the apparatus gets as a fencer's identifier: its key, or with the ID choice its id
// (made from its key when it has none).
Alo* identifiant_tireur(Alo* tireur);
// The commands of the piste table that concern the table itself and not its chosen rows
// (the menus' preparation, the status panel and its buttons, the protocol, the counters, the
// console): run before the rows are chosen, so that opening a menu keeps the choice of all
// or selected rows. False for other names.
bool commande_panneau_pistes(TFicheEntites& t, const std::string& nom);

}  // namespace valdore
