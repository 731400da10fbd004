// What the pools model knows of the typing of pool results, shared by the entry grid, the
// match entry window and the documents:
//
// - the entry letters of the grid (victory, defeat, abandon, exclusion, forfeit), each the
//   first letter of its translated word, upper-cased; the letter W always stands for a
//   victory with a typed score. Two words of one language that begin alike would leave one
//   status untypable, so a later word whose letter is taken (by an earlier word or by W)
//   takes the next letter of its word that is free;
// - the key as the grid and the score fields read it: the unshifted digit row of a French
//   keyboard (à & é " ' ( - è _ ç) stands for the digits 0 to 9, then letters are
//   upper-cased in ASCII only (a code-page upper-casing would turn à é è ç into capitals
//   and lose their digits);
// - the display text of a pool cell (texte_cellule);
// - the seams through which the model opens the entry grid and the choice of a pool bout,
//   both filled by start-up; until then they do nothing (the choice answers "not chosen").
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

struct LettresGrille {
  char victoire = 'V', defaite = 'D', abandon = 'A', exclusion = 'E', forfait = 'F';
};
// The letters of the language in use (computed on each call: the language may change).
LettresGrille lettres_grille();
// The same from the five words (victory, defeat, abandon, exclusion, forfeit), an empty word
// taking its fallback letter (v d a e f).
LettresGrille lettres_de_mots(const std::string& victoire, const std::string& defaite,
                              const std::string& abandon, const std::string& exclusion,
                              const std::string& forfait);

// The digit row mapped to its digit, then ASCII letters upper-cased; other keys unchanged.
char touche_saisie(char touche);

// The display text of a pool cell: "***", "#" + score (pending), the score (defeat), the
// victory letter (+ score for w), the status letters, "X" for a bout not fenced.
std::string texte_cellule(Alo* cellule, const LettresGrille& lettres);

// After the formula's touches of pool bouts changed to n: in every pool of the round, a cell
// v, or one whose score is above n, gets the score n and a w becomes v; each pool is then
// recomputed and the competition marked modified.
void adapter_touches_tour(int tour, int n);

// The live record of the bout between places i and j (from 1) of a pool, for the web: the
// pool and its number, the two fencers, their scores, statuses and the winner.
void maj_match_depuis_grille(Alo* poule, int numero, int i, int j);
// The live record of every pair of places i < j of the pool.
void envoyer_matchs_live_poule(Alo* poule, int numero);
// Team pools: the detailed team match of every pair whose two cells hold neither a symbol
// nor a score loses its relay scores (a result cleared in the grid clears its detail).
void nettoyer_rencontres_vides(Alo* poule);

// ---- seams filled by start-up ----

// Opens the entry grid modally (results mode, or pistes and referees), for a round (0: the
// current one) and a preset pool (0: the user chooses). Nothing unless the phase is pools.
void ouvrir_saisie_poule(bool resultats, int tour, int poule);
using OuvertureSaisiePoule = std::function<void(bool resultats, int tour, int poule)>;
void installer_ouverture_saisie_poule(OuvertureSaisiePoule o);

// The choice of one bout of a pool: the caller's label, the pool object, the round; true
// when accepted, with the bout number (from 1 in the pool's order) and the two places.
struct BoutChoisi {
  bool accepte = false;
  int poule = 0;
  int numero = 0;
  int place1 = 0, place2 = 0;
};
BoutChoisi choisir_match_poule(const std::string& libelle, Alo* poule, int tour);
// The same with the pool chosen in the dialog.
BoutChoisi choisir_match_poule_libre(const std::string& libelle, int tour);
struct ChoixMatchPoule {
  std::function<BoutChoisi(const std::string& libelle, Alo* poule, int tour)> donne;
  std::function<BoutChoisi(const std::string& libelle, int tour)> libre;
};
void installer_choix_match_poule(ChoixMatchPoule c);

}  // namespace valdore
