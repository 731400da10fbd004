// The provisional ranking of the round being fenced: recomputed in the background after a
// pool changes and stored as claspou_prov (round number 100), and read back with, for each
// fencer, whether the fencer is already sure to qualify or to be eliminated through the
// ranking, and why.
//
// Groups (groupeG on the entity) and reasons (raison):
//    3  qualified whatever the remaining results    rang, tt (everybody), 0d, 1d
//    2  qualified by the same test while a finished fencer's pool is still open, or ranked
//       ahead of a qualified fencer with a better victory ratio     rang, suivant
//    1  inside the qualifying places at present
//   -1  outside the qualifying places at present
//   -2  eliminated by no victory, or by rank while a finished fencer's pool is open   rang, 0v
//   -3  eliminated whatever the remaining results    rang
//    ?  undetermined (a tie across the line, or nothing decided)
//   abandon, exclusion, forfait: withdrawn (the same word as reason)
// rangg holds the rank in the provisional ranking.
//
// Only a round that qualifies through the ranking alone (no qualifier per pool) has one,
// and not the last round when its qualification adds up earlier rounds.
#pragma once

#include "lang/values.h"

namespace valdore {

// Whether the timer's job is due: the round is being fenced and a pool changed since the
// last computation (the flag of pools/pool_store.h).
bool classement_provisoire_du();
// Clears the flag, recomputes and stores claspou_prov.
void calculer_classement_provisoire();
// Reads the stored provisional ranking, sets rangg, groupeG and raison on the entities and
// gives the entities in ranking order (a new list), E the fencers in the round's pools and
// the number of rows. Outside the fencing of a round: nil, 0 and 0.
Alo* classement_provisoire(int& entites_dans_poules, int& nombre_lignes);

}  // namespace valdore
