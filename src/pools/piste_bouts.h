// The next pool bout of a piste and the sides of two fencers. A piste window asks which bout
// of the current round comes next on its piste: among the pools fenced there (a letter per
// pool: "*" alone on the piste, "a", "b" ... for its place among the pool's pistes), the one
// with the earliest start time that still has a bout to fence in the order of that piste;
// pools without a start time come after every pool with one, ties go to the lower number.
// A bout is done when both its cells hold a symbol other than c.
//
// Answers are computed from the pools as they stand (nothing is kept between calls). Pools
// come from the store: the main computer's cache, and on a secondary station the copy that
// is fresh enough (its file is read only when the copy is old).
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

struct MatchPouleSuivant {
  int numero_poule = 0;
  Alo* poule = nullptr;    // borrowed from the store
  int numero = 0;          // bout number in the order of the piste (from 1); 0: none
  int i = 0, j = 0;        // its places (from 1)
  std::string lettre;      // the pool's letter on the piste
  int numero_suivant = 0;  // the bout after it: number and places (0: none)
  int i_suivant = 0, j_suivant = 0;
  bool piste_avec_poules = false;  // some pool of the round is on the piste
};

// The next bout of the piste over the pools of the current round (the pool numero_a_sauter
// left out; 0 for none).
MatchPouleSuivant MatchPouleSuivantMmPiste(int numero_a_sauter, const std::string& piste);
// The first two bouts still to fence in the pool's order for the piste, from the start
// position (start > 0 skips start - 1 bouts; numbers counted from there). Nothing (numero 0)
// when the pool is not on the piste.
MatchPouleSuivant prochains_matchs_piste(int debut, Alo* poule, const std::string& piste);
// The reply "|voicimatchsuivantpoule|" piste "|0||" message " (" label ")|": for n <= 0
// no_match_in_poules (the piste has pools) or no_poule_this_piste, otherwise
// no_match_this_poule (n) | no_match_other_poules; one final "." removed.
std::string texte_match_suivant(int n, const std::string& piste, bool avec_poules);
// The next bout still to fence after the current one(s), per order of the pool: " p q " per
// order where found (places from 0); " " when nothing was found. courants is a pair (i j)
// or a list of pairs, places from 0; nil: the pair (i, j).
std::string numeros_matchs_piste(Alo* courants, int i, int j, Alo* poule);
// Whether the first fencer (or team) stays on the left (see the pools services).
bool garder_cote_tireurs(Alo* premier, Alo* second);

// The display label of a piste (the documents'); by default the piste's name.
using LibellePiste = std::function<std::string(const std::string& piste)>;
void installer_libelle_piste(LibellePiste libelle);
std::string libelle_piste(const std::string& piste);

}  // namespace valdore
