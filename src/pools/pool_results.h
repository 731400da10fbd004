// The results of a pool: whenever its grid changes, the pool is computed again: the
// withdrawals spread over the grid, each entity's bouts, victories and touches summed into
// its ranking row, the fill percentage and completeness set and, once every result is in,
// the pool ranking settled with the qualifiers of the pool. Also the competition's list of
// the pools still to enter (poules_a_saisir), kept in step with their completeness.
//
// A withdrawn entity is one whose grid row holds a, z or f in some cell (the last such cell
// gives its status). The pool remembers, under statuts_de_grille, the entities its grid
// withdrew; an entity whose withdrawal leaves the grid gets its status back to normal, and
// no other: a withdrawal set outside this grid (another pool, the entity table) stays.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// Settles a tie across the pool's cut once every result is in: given the pool's rows
// sorted and numbered and the cut, gives the qualified their status q and the others e;
// false when the user cancelled (the pool then stays incomplete). The barrage of the
// qualification cut installs its own; until then all the entities tied at the cut qualify,
// as when no barrage is fenced.
using BarragePoule = std::function<bool(Alo* lignes_triees, int coupe)>;
void installer_barrage_poule(BarragePoule barrage);
// The default: active rows ranked within the cut get q, the others keep e.
bool qualifier_par_rang(Alo* lignes_triees, int coupe);

// Computes the pool (tour: its tour_de_poules row); with marquer it is marked changed. True
// when it is complete: every result in and the pool ranking settled.
bool calcule_poule(Alo* poule, Alo* tour, bool marquer);
// True when a cell off the diagonal holds a symbol or touches; keeps plein in step.
bool est_poule_commencee(Alo* poule);
// Computes the pool with marking and keeps complete and the competition's poules_a_saisir
// in step; gives the completeness.
bool maj_complete_poule(Alo* poule, Alo* tour, int numero);
// Recomputes every pool of the current round without marking and rebuilds poules_a_saisir.
void recalculer_poules();

}  // namespace valdore
