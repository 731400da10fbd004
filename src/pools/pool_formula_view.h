// What the pools and rankings read of the formula: the phase state and the rounds and
// series of its tables. Each forwards to the formula layer (pools/formula.h), so the pools
// read the formula the one way the rest of the system does.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The formula object (nil when none).
Alo* formule_des_poules();
// The stored etat (debut when absent), etatTour (nil when absent) and nutour (0 when
// absent).
Symbole* etat_phase();
Symbole* etape_phase();
int tour_phase();
// True for etat poules.
bool phase_poules();
// Whether the state is (etat, etatTour); etatTour nil matches anything.
bool etat_est(const char* etat, const char* etape = nullptr);
// Number of rounds of pools; the tour_de_poules row of round n (nil outside 1..count) and
// its nombre_poules.
int nb_tours_poules_formule();
Alo* tour_de_poules_formule(int tour);
int nb_poules_tour_formule(int tour);
// The lower-case nom of every series of tables, in grid order.
std::vector<std::string> noms_suites_formule();

}  // namespace valdore
