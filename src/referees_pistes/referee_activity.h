// The referee activity: what every referee has refereed so far, by role (referee, video
// referee, assistant), counted over the pools of the rounds and the bouts of the tables, with a
// weighted total and the shortfall mark `moins` that the assignment's criteria read.
//
// The counts are written as properties on the referee entities (poules, matches, finales,
// total, moins and one list (R V A) per activity column @poules, @t*, @t64 ... @t2, @total) and
// cleared again by marquer_arbitres(-1). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "lang/values.h"

namespace valdore {

struct PorteeActivite {
  std::vector<int> tours_exclus;          // rounds left out
  std::vector<std::string> tableaux_exclus;  // tables left out (names)
};

// Sets the role counters to the value on every referee (-1 clears them) and clears the columns.
void marquer_arbitres_activite(int valeur);
// roles: 1 referee roles only raise the counters, 2 video roles only, else both. ouvert: bouts
// without a result count too and every present referee is listed. Returns, when construire, a
// new list of the referees with some activity (every present one when ouvert); else nil.
Alo* calculer_activite_arbitres(int roles, bool ouvert, const PorteeActivite& exclus, bool construire);
// The shortfall mark of a total against the average: max(-2, min(0, total - moyenne - 5) / 10).
int marque_moins(int total, int moyenne);
// The activity columns that received a count, in their fixed order.
const std::vector<std::string>& colonnes_activite();

}  // namespace valdore
