// What the apparatus simulator of a piste composes, as the piste's scoring apparatus would
// send it: the INFO, NEXT, PREV and "Ravuder" frames of a piste linked by IP (built from the
// bout installed on the piste and the simulator's own scores, cards, lamps, priority, round
// and chrono), and the score, lamp and chrono frames of a serial apparatus; the chrono
// counted down, the touch decision and the end of an automatic bout; the rate shown while
// it runs; and the state shared by the simulators of every piste.
//
// Nothing here sends: the simulator window hands what it composes to the Cyrano intake of
// the manager or to the piste's serial intake.
#pragma once

#include "referees_pistes/piste_state.h"

#include <cstdint>
#include <functional>
#include <string>

namespace valdore {

// The values of the simulator's controls. Cards per side: the card row (yellow, red, black)
// and the P-card row (yellow, red, black), each a count as its panel shows it.
struct EtatSimulateur {
  int score_d = 0, score_g = 0, round = 1;
  int priorite = 0;  // 0 none, 1 right, 2 left (the order of the priority choice)
  std::string carte_d[3] = {"0", "0", "0"}, pcarte_d[3] = {"0", "0", "0"};
  std::string carte_g[3] = {"0", "0", "0"}, pcarte_g[3] = {"0", "0", "0"};
  bool rouge = false, verte = false, blanche_g = false, blanche_d = false;
  bool remplacant_d = false, remplacant_g = false;
  std::string chrono = "03:00";
};

// ---- a serial apparatus ----
// SOH DC3 "ST" STX right:left scores (3 characters each) STX cards of the right then of the
// left ("0" yellow "0" red) STX priority ("0", "1" right, "2" left) STX round (2) EOT.
std::string trame_serie_scores(const EtatSimulateur& e);
// SOH DC4 "R" red "V" green "W" left white "w" right white EOT, "1" for a lamp on.
std::string trame_serie_lampes(const EtatSimulateur& e);
// SOH DC3 "R F$" STX DLE "0006", three blanks, the chrono "mm:ss", four blanks, EOT.
std::string trame_serie_chrono(const std::string& chrono);

// ---- a piste linked by IP ----
// The INFO of the piste's bout: state "E" at the end of a bout ("Fin de match", with the V/D
// statuses an apparatus gives) or "F" with both statuses "U"; the left block first when
// inverse. The piste's match object gives the piste, the bout's identity, its fencers (their
// transliterated names with the setting "Cyrillic to Latin in Cyrano", swapped with the
// piste's sides) and its referee; the competition gives the network identifier and the round
// of the formula.
std::string info_simulateur(const FichePiste& f, const EtatSimulateur& e, bool fin, bool inverse);
std::string next_simulateur(const FichePiste& f);
std::string prev_simulateur(const FichePiste& f);
// An INFO with the piste alone and the state "F" (the "Ravuder" button).
std::string ravuder_simulateur(const FichePiste& f);
// The piste has a bout installed (its PoulTab) and both its fencers (tireur1, tireur2).
bool piste_avec_match(const FichePiste& f);
bool piste_avec_tireurs(const FichePiste& f);

// ---- the chrono ----
// "mm:ss" as seconds: the minutes before ":" and the seconds after, each at most 59.
int secondes_chrono(const std::string& chrono);
std::string texte_chrono(int secondes);
// One second less; at 0 the default duration (its seconds) when given, else stays 0.
std::string chrono_moins_une_seconde(const std::string& chrono, const std::string& defaut);

// ---- the automatic bout ----
// Whether the tick brings a touch: with a percentage of 10 or less, when the tick counter
// modulo 100 is at most p; above 10, when the random integer 0..99 is at most p.
bool touche_simulee(int pourcentage, long tic, int hasard);
// Whether an automatic bout reached its end: in an individual competition the larger score
// reaches 5 in the pools and 15 in the tables; in a team match it reaches 45, or the relay
// it reached (larger / 5 + 1) is past the piste's relay.
bool fin_bout_simule(bool individuel, bool poules, int score_max, int relais);
// The serial simulator's touch: the score goes up by one, from above 4 back to 1.
int score_serie_suivant(int score);

// The rate: count * 100 / tenths elapsed, its last digit after a decimal point ("0.5" for 5)
// and "/s" after; "*" when the time is out of range.
std::string texte_cadence(long compte, int64_t dixiemes);

// The state every simulator shares (the simulation on all pistes of the piste table): the
// touch percentage (1 to 100, 50 at start), whether that simulation runs, the counters of
// ticks with and without touch, and the frames the simulators sent.
struct SimulationAppareils {
  int pourcentage = 50;
  bool toutes_pistes = false;
  long tics_touche = 0, tics_sans_touche = 0;
  long trames = 0;
};
SimulationAppareils& simulation_appareils();

// The simulator windows of the pistes, which start-up installs: a piste's window made on
// first use, its period set (tenths of a second, 0 keeps it) and shown when asked (false
// when the piste has none or no window can be made); its timer started or stopped.
struct SimulateursPistes {
  std::function<bool(const std::string& piste, int periode, bool montrer)> panneau;
  std::function<void(const std::string& piste, bool marche)> marche;
};
SimulateursPistes& simulateurs_pistes();

}  // namespace valdore
