// Constitution of the first table of a series: the initial ranking of the tables phase, the
// entrants of the series from the formula's origins (ranges of the initial ranking, the
// qualified of another series, the losers of a table), ties at the cuts, the competitors
// exempted from the first table, the size of the table, the drawing among tied entrants,
// the random swaps of pairs of seeds, each entrant's initial rank, and the hand-over to the
// placement.
//
// Ranking rows built here are (status, rank, entity, rank copy); while they are sorted,
// column 0 holds their group number.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The common entry of the tables window (ties drawn at random, or ordered by hand); true
// when a table was placed. Once a table was tried, the tables window is redrawn.
bool constituer(bool exaequos_a_la_main = false);
// The menu items of the tables window: with ties drawn (once the competition is finished,
// the composite document window instead), and with ties ordered by hand.
bool constitution2Click();
bool constitutionhasardmanuel1Click();
// True while a constitution runs (the main timer holds back its network jobs).
bool constitution_en_cours();

// The initial ranking of the tables phase, stored as "clastab_initial": the direct entrants,
// then the qualified of the pools (exempted ones as qualified; those withdrawn since left out
// and reported, the ranks closed up); nil when it failed.
Alo* classement_initial_tableaux(bool& ok);
// The cut points of the initial-ranking origins and the widest end (largest "to" + 1).
void bornes_classement_initial(std::vector<int>& coupes, int& plus_large_fin);

// The qualified, eliminated, cut and exempted rows of a finished table (new lists; the
// caller frees them). 1, or 0 when the formula was changed by a tie at the cut. Strict: a
// competitor out by his match or by his own status is left out, and reported only when his
// status does not come from a bout of the tables.
int qualifies_du_tableau(bool verifier_exaequos, Alo* nom, Alo*& elimines, Alo*& coupes,
                         Alo*& qualifies, Alo*& exemptes, bool strict);

// Constitutes the table (the first to do of its series); true when it was placed.
bool constituer_tableau(Alo* nom, Alo* sous_etat);

// Whether to offer the random swaps by pairs of seeds.
bool demander_hasard_par_2();
// The bounds of the swaps of D entrants: from 5 (or 1) to min(16, D) made even.
void bornes_hasard_par_2(int d, int& de, int& a);
// Swaps the pairs of seeds (de, de+1), (de+2, de+3) ... up to `a` among the rows, at random
// or by asking; bounds are clamped to the entrants. The number of swaps.
int echanger_par_paires(std::vector<Alo*>& lignes, int de, int a, bool automatique);

}  // namespace valdore
