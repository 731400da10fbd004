// The ranking after the tables: every competitor who took part in the tables, ranked from
// what the finished tables say. Each table description declares a ranking group for its
// winners and one for its losers with the first rank of each group; competitors of a group
// are ordered by their initial rank. Stored as "clastab_prov".
//
// Rules followed: the competitors of one group (the losers of one round) take consecutive
// places in the order of their initial rank, those equal after the pools in the order of
// their seed (RangInitClas); both losing semi-finalists are third unless a third-place table
// is fenced; a competitor who abandons or forfeits in a table keeps the place of that round
// (ranked among its losers by his seed), unless he never fenced a bout of the tables; an
// excluded competitor has no place.
#pragma once

#include "lang/values.h"

#include <map>

namespace valdore {

// The marks of the competitors from the active tables: un_match_a_tirer, un_match_tire,
// afe_ici (status, table name, match number).
void maj_matchs_tires();
// False only for a competitor who had a real table match to fence, never fenced one, and
// did not leave by abandon (and did not enter the tables from a whole round of pools).
bool match_tirable(Alo* entite);
// Clears the rank (column b) of the rows whose entity (column a) is not match_tirable;
// rows whose column 4 is x or column 3 is t or p are left alone.
void verifier_rangs_classement(Alo* lignes, int colonne_entite, int colonne_rang);
// The competitors who left a decided match of an active table by a status, with that status
// (abandon, forfait or exclusion, as the match holds it).
std::map<Alo*, Alo*> sorties_par_statut_tableaux();
// The ranking after the tables (stored; owned by the store), or nil when no table takes
// part.
Alo* clasmt_tab();

}  // namespace valdore
