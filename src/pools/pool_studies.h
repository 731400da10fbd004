// Three reports about the pools of the current round, each made as text lines handed to the
// document window (the symbol saut_page in the lines stands for a page break):
//
// - the separation study: how evenly the fencers of each value of the round's separation
//   criteria (club, league, nation) are spread over its pools; a value of N fencers over P
//   pools should give each pool F = N div P, or F + 1 when N mod P is not 0;
// - the two-list nation study: the pools that hold fencers of two groups of nations that
//   must not meet;
// - the bout slips: one slip per bout of the chosen pools, for the referees, a chosen number
//   of slips per page (1 to 50).
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The lines of the separation study of the current round (pool lines, "----", one line per
// criterion); empty when the round has no criterion.
std::vector<std::string> etude_repartition();
// TFichePoules.repartitionClick: the study as a document, or "pas_decalage" without criteria.
void repartitionClick();
// TFichePoules.EtudeSpeciale: asks the two lists of nation codes and tells which pools hold
// fencers of both.
void EtudeSpeciale();

// The lines of the bout slips of the pools (numbers) of the round at n bouts per page: a page
// break before every pool but the first, and before bout k of a pool when k > 1,
// (k - 1) mod n = 0 and at least two bouts remain from it on. n must be 1 to 50.
Alo* lignes_bouts_poules(int tour, Alo* poules, int par_page);
// imp_matches_poules: asks the bouts per page (default 4; cancel does nothing; a number
// outside 1..50 is refused with a message) and opens the document of the slips.
void imp_matches_poules(int tour, Alo* poules);

}  // namespace valdore
