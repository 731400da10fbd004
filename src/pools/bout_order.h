// The order of bouts of a pool: the table of standard orders shipped as "OrdreMatches.txt",
// the special orders for pools holding several entities of one nation, league or club, the
// round-robin generator and its split over several pistes, the choice of a pool's order
// when the pool is built, and the order of one piste.
//
// An order is a symbol naming an entry of the table (odm7), a flat list of place numbers
// i1 j1 i2 j2 ... (one bout per pair, places from 1 in sheet order), or a list of such
// orders, one per piste (piste "a" first). The table is the object of the symbol
// ordre_des_matches (keys odmN, odmwN, odmwaN, odmwbN); the special cases are the object of
// the symbol cas_repetition (keys casN and caswN, each a list of case objects with cas, the
// group sizes, ordre, the places of their members, odm, the order, and special).
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The file of the table (the application's resources by default; tests set their own).
std::string chemin_ordre_des_matches();
void fixer_chemin_ordre_des_matches(const std::string& chemin);
// Loads the table when ordre_des_matches has no value yet, then normalises it: a value that
// is not a list of integers is rewritten, each item a-b giving the integers a and b. A
// missing file leaves an empty table (every order is then generated).
void charger_ordre_des_matches();
// Forgets the table, so that the next use loads it again.
void oublier_ordre_des_matches();
// The list of integers of an order written as items (1-2 3-4 or integers); a new list.
Alo* normaliser_ordre(Alo* ordre);

// The generated round robin for n places as text ("1-4 2-3 ...") and its number of bouts.
std::string engendrer_ordre_chaine(int n, int& nb_matchs);
// The generated order for n places on k pistes: a flat list when k = 1 or k > n div 2,
// otherwise a list of k flat lists, or nil when the split fails its check. A new list.
Alo* ordre_engendre(int n, int k);
// The split of a list of bouts (pairs of places) over k columns, bout t to column t mod k.
std::vector<std::vector<std::pair<int, int>>> repartir_ordre_pistes(
    const std::vector<std::pair<int, int>>& bouts, int k);
// True when no entity stands twice in one row of the columns; errors go to the console.
bool verifier_colonnes_ordre(const std::vector<std::vector<std::pair<int, int>>>& colonnes, int n,
                             int k);

// 0 for nil or a value that is not a list; 1 for a symbol or a list whose first item is an
// integer; otherwise the length of the list.
int nb_ordres(Alo* ordre);
int nb_ordres_poule(Alo* poule);
// The flat order of one piste as a new list (the caller frees its cells): "*" gives every
// piste's order one after the other, "a", "b" ... the order of that piste; a single order
// answers "*" and "a" only. Symbols are looked up in the table.
Alo* ordre_pour_lettre(Alo* ordre, const std::string& lettre);
Alo* ordre_des_matches_de(Alo* poule, const std::string& lettre);
// "*" when the pool's piste_no is the piste alone, "a", "b" ... for its place among names
// joined by "&", a blank otherwise (names trimmed, case ignored).
std::string lettre_piste_poule(Alo* poule, const std::string& piste);

// Whether a case pattern conforms to the group sizes (largest first): compared integer by
// integer; a pattern ending first conforms; groups ending first conform when the pattern's
// next integer is 1; a pattern that is not a list of integers never conforms.
bool structure_conforme(Alo* motif, const std::vector<int>& groupes);
// The first case of the list "cas" + w + n conforming to the groups; nil when none.
Alo* chercher_cas_repetition(int n, bool handisport, const std::vector<int>& groupes);
// The groups of the entities by the value of a field (entities without a value in none),
// largest first.
std::vector<std::vector<Alo*>> regrouper_par_affiliation(Alo* entites, Alo* champ, Alo* tour);
// The sheet rebuilt for a case: each group's members take the case's places in turn (a
// place out of 1..n or not an integer counts as place 1) when still empty; the entities
// left fill the empty places in order. A new list.
Alo* replacer_selon_cas(Alo* cas, const std::vector<std::vector<Alo*>>& groupes, Alo* feuille);
// Shuffles the sheet; when a case applies, rebuilds the sheet and answers its order
// (special set when the case is marked special); nil otherwise. The sheet variable holds a
// new list afterwards (the caller owns it).
Alo* appliquer_cas_repetition(Alo* tour, Alo*& feuille, bool& special);

// The choice of a pool's order (below its caller, the pool constructor): the sheet order
// les_tir_feuille, ordre_des_matches, type_ordre, n_pistes and critere_placement of the pool.
// The doubling choice is '?' (decide from the round), 'O' (doubled) or 'N'.
void choisir_ordre_des_matches(Alo* tour, int numero, Alo* poule, int ordres_precedente,
                               bool demander_pistes, char dedoublement, Alo* ordre_fourni,
                               bool cas_speciaux);
// Asks on how many pistes the pools of a size (or this one pool) are fenced, 1 to size div
// 2; with stocker the pair (size n) is added to the round's poules_n_pistes.
int poules_sur_n_pistes(Alo* tour, bool une_poule, int taille, int n, bool stocker);

}  // namespace valdore
