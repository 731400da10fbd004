// Simulated filling of the pools: every pool of the current round still to enter gets
// made-up results, for trying a formula or training. In each filled pool the fencer lower
// on the sheet beats every fencer above him: the winner scores the round's touches, the
// loser a number drawn from the shared random source below them.
//
// A pool is marked complete only when its computation says so: a barrage at the pool's cut
// that the user cancels leaves the pool among those to enter.
#pragma once

#include "lang/values.h"

namespace valdore {

// Fills every cell off the diagonal of the pool's grid (sheet order: the row's fencer i
// against j): i < j gives (d, a draw from 0 to touches - 1), i > j gives (v, touches); then
// computes the pool with marking, keeping its complete flag and the competition's
// poules_a_saisir in step. The completeness of the computation. The round is its
// tour_de_poules row; qualifies_par_poule is the round's number qualified per pool (given
// for the callers; the pool computation reads it from the round).
bool remplir_poule_simulee(Alo* poule, Alo* tour, int touches, int qualifies_par_poule);

namespace fiche_poules {
// The command "remplissage auto": the red question, then every pool of the current round
// still to enter filled, its network match objects refreshed, the pools left complete taken
// out of poules_a_saisir; the round republished, the competition marked modified, the
// auxiliaries' state file flagged and the pools window refreshed. Nothing on a secondary
// station or outside a round being fenced. The number of pools filled (0 when declined).
int remplissageauto1Click();
}  // namespace fiche_poules

}  // namespace valdore
