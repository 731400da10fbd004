// Transfer of winners and losers from table to table and propagation of a stored result
// down the chain of destination tables; the seed numbers of a constituted table carried
// into the next table of its series.
//
// A destination is fed by transfer when it receives the winners of a table of its own
// series, or when it is the first table of a series in natural progression (winners or
// losers). Destinations are taken from the cache only: an uncached destination receives
// nothing until the next correction pass.
//
// When the occupant of a destination place changes, that match is reset: its results are
// cleared, a bye gives its opponent the win at once, any other winner is cleared (a stale
// winner would otherwise be carried on), and so is its per-bout data (cards, bout data, the
// printed mark, video appeals, team line-ups and relay data); seeds, piste and time stay.
// The change then goes on down the chain.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

enum class SorteTransfert { vainqueurs, battus };

// The destination table object fed by transfer, or nil.
Alo* tableau_destination(SorteTransfert sorte, Alo* tableau);
// The active table whose losers go to the table of that name, or nil.
Alo* tableau_source_battus(Alo* nom);

// Carries the winner and the loser of match n down the chain; false after an error.
bool propage_resultat(Alo* tableau, int numero, bool montrer);
// The whole table (object or name); positive when any place changed.
int propager_tableau_complet(Alo* tableau, bool ecraser, bool forcer);
int propager_tous_tableaux(bool ecraser, bool forcer);
// Carries the seed numbers into the next table of the series.
bool propage_rangs(Alo* nom, Alo* tableau, int nombre);

// Puts the winners (or losers) of the source matches into the destination matches; the
// sum of the destination match numbers changed. Raises on wrong sizes.
int transfert_les_vains(SorteTransfert sorte, Alo* source, Alo* destination, bool forcer,
                        bool ecraser, Alo* tableau_destination);

// Results cleared; a bye's opponent wins; otherwise the winner is cleared.
void reinitialiser_match_place(Alo* liste);
// The same, and the match's per-bout data cleared (seeds, piste and time kept).
void reinitialiser_match_objet(Alo* match);
void reinitialiser_matches_tableau(Alo* tableau);

}  // namespace valdore
