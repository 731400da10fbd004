// The placement of a round's entrants into its pools: in ranking order along a serpentine,
// so that the pools are even, while keeping apart entrants that share a separation criterion
// (club, league, nation: up to three per round). Entrants of equal rank are taken in random
// order (the shared random source); when the best of a run of equal rank cannot go where the
// serpentine wants it without a conflict, an exchange with an already placed member of the
// same run is tried. A round fenced by levels is filled in plain ranking order.
//
// Each candidate pool is priced by a cost vector compared lexicographically (smaller first):
//   0  1 when the pool is full, else 0
//   1-3 for each criterion in order, how many members of the pool share the entrant's value
//   4  the pool's size after adding the entrant
//   5  serpentine index: the pool index when that size is odd, the number of pools minus the
//      pool index when it is even
// "Nobody" (a null entrant) is priced on fullness, size and serpentine alone: its best pool
// is the natural pool of the serpentine.
//
// This is the placement alone, over plain lists of entities; the pools window asks the
// number of pools and qualifiers and builds the pool objects from the result.
#pragma once

#include "lang/values.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace valdore {

using CoutPlacement = std::array<int, 6>;
// The first differing position decides; equal vectors are not smaller.
bool cout_inferieur(const CoutPlacement& a, const CoutPlacement& b);

// The working pools: P ordered lists of entities (index 0 to P - 1).
using PoulesDeTravail = std::vector<std::vector<Alo*>>;

// The league variant: for the field ligue1 of a French federation competition whose round
// names a league key (cid or region), leagues are compared by the lower-case trimmed text of
// that property of the entities' leagues rather than by identity.
struct VarianteLigue {
  Alo* champ_ligue = nullptr;  // the competitor field the variant applies to (ligue1)
  Alo* cle = nullptr;          // the league's property compared (cid or region); nil: none
};

// With the league variant: the lower-case trimmed text of the variant property of the
// entrant's league; nothing when the entrant has no league or its league has no such text.
std::optional<std::string> valeur_critere_variante(Alo* entite, Alo* critere,
                                                   const VarianteLigue& variante);
// How many members of the pool share the entrant's value of the criterion (0 when the
// entrant has none).
int nb_meme_critere(Alo* entite, const std::vector<Alo*>& poule, Alo* critere,
                    const VarianteLigue& variante);
// The cost vector of one pool for the entrant (nullptr for nobody).
CoutPlacement cout_placement_poule(Alo* entite, const std::vector<Alo*>& poule, int indice,
                                   int nombre_poules, const std::vector<Alo*>& criteres,
                                   const VarianteLigue& variante);
// The best pool for the entrant with maximum size J (taille_max) and L large pools (the
// pools that may hold J): a pool is full when it holds J, or J - 1 while every large pool
// already holds J; a full pool costs (1, 0, 0, 0, 0, 0). The first pool with the smallest
// cost wins; when every pool is full, pool 0.
int cout_placement(Alo* entite, const PoulesDeTravail& poules, int grandes, int taille_max,
                   const std::vector<Alo*>& criteres, const VarianteLigue& variante,
                   CoutPlacement& cout);

// The exchange that lets the winner W of a run take the slot of an already placed member X
// of the same run, X moving to the natural pool: for each placed member X (in placing order)
// sitting outside the natural pool, X is acceptable when it has no conflict in the natural
// pool (W's chosen pool is not the natural one) or costs less there than W's best cost (W's
// chosen pool is the natural one); for an acceptable X, with X's slot emptied, W and X are
// priced in X's pool; when X's cost is not below W's the exchange is possible. The first
// possible exchange is made (with effectuer) and true is answered.
bool ameliorer_poules(bool effectuer, PoulesDeTravail& poules, int nombre_poules,
                      const CoutPlacement& meilleur_cout, int poule_choisie, Alo* candidat,
                      const CoutPlacement& cout_naturel, int poule_naturelle,
                      const VarianteLigue& variante, const std::vector<Alo*>& criteres,
                      const std::vector<Alo*>& places_du_groupe);

// Swaps two entrants of one line of the serpentine (lines: the entrants of each line, in
// placing order) sitting in different pools whenever that lowers the same-criterion pairs of
// the two pools (the first criterion weighing most), until no such swap is left. The pool
// sizes do not change. Answers the number of swaps made.
int reparer_lignes_serpentin(PoulesDeTravail& poules, const std::vector<std::vector<Alo*>>& lignes,
                             const std::vector<Alo*>& criteres, const VarianteLigue& variante);

// What the placement needs of the round.
struct ParametresRepartition {
  int nombre_poules = 1;
  std::vector<Alo*> criteres;  // competitor fields, in the round's order
  VarianteLigue variante;
  int limite = 0;            // placements after this many ignore the criteria; 0: none
  bool par_niveaux = false;  // a round fenced by levels: plain ranking order
};

// The entrants' rows (ranking rows: status, rank, entity), in entry order, dealt into the
// pools. Runs of loosely equal rank are drawn at random. The first exchange of a composition
// writes a development trace. Outside a round by levels, the same-club pairs that a swap
// within a line of the serpentine can part are then parted (reparer_lignes_serpentin).
// With lignes_placees, the entrants of each line of the serpentine (P placements a line, in
// placing order, within the criteria limit) are given back too.
PoulesDeTravail repartir_dans_poules(Alo* lignes, const ParametresRepartition& p,
                                     std::vector<std::vector<Alo*>>* lignes_placees = nullptr);

// The number of entrants in each of the P pools of n entrants: J = ceil(n / P) for the
// first L = P + n - P * J pools, J - 1 for the others.
int taille_max_poules(int n, int nombre_poules);
int nombre_grandes_poules(int n, int nombre_poules);

}  // namespace valdore
