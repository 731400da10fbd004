// Placement of the ordered entrants of a newly constituted table into its places: plain
// standard seeding; seeding with a shift by quarters that keeps competitors sharing a club,
// league or nation (the series' separation criteria) apart; for formulas with tables by
// level, byes spread over the levels. Without separation criteria, first-round meetings that
// already took place in another table may be undone. Placement ends by filling the matches
// and moving byes, winners and losers on.
//
// Places are indexed 1..N (index 0 unused): an entity, the symbol nobody (a bye) or nil
// (free).
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The competitors' fields that separate (one per separation criterion of the series).
std::vector<Alo*> criteres_decalage(Alo* serie);
// How many criteria a and b share (a's value set and the same object or symbol as b's).
int nb_criteres_communs(const std::vector<Alo*>& criteres, Alo* a, Alo* b);

// Places the entrants (seed order) into the table; true when placed.
bool placer_tableau(Alo* serie, const std::vector<Alo*>& entrants, Alo* tableau);

// The shift by quarters; the places vector gets N + 1 elements. Raises on overflow.
void affecteEtDecale(int n, const std::vector<Alo*>& entrants, const std::vector<Alo*>& criteres,
                     std::vector<Alo*>& places, const std::vector<int>& ordre);

// The entrants with byes (nobody) inserted level by level; false when there are too few.
bool repartir_trous_niveaux(std::vector<Alo*>& entrants);

// The meeting text of a and b in a cached table, empty when they never met.
std::string deja_rencontres(Alo* a, Alo* b);
// Exchanges first-round opponents who already met with those of the mirror match.
void decaler_deja_tires(int n, std::vector<Alo*>& places);

}  // namespace valdore
