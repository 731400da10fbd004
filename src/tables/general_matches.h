// General match objects (match_gen): one flat object per pool bout and per table match,
// with the same keys for both, that the other stations and the web read; and the change
// texts with which a station hands over the pools, tables, rankings and general match
// objects changed after a given stamp.
//
// Keys of a general match object: phase (the pool's round; number of pool rounds + 1 for a
// table), PoulTab (pool number, or table name symbol), numero (rank of the bout in the
// pool's merged order, or the match number), place1 and place2 (pools: places from 1, place1
// named first in the order of bouts), tireur1/tireur2 (fencers; the line-ups in team events),
// equipe1/equipe2 (team events), statut1/statut2, score1/score2, statutMatch (0 undecided,
// 1 first wins, 2 second wins, 3 both out), carton1/carton2, rang1/rang2 (tables), round,
// unAgauche, chrono, piste_no, heure, arbitre, arbitreVideo, arbitres_assauts, bloque,
// appels_video (tables), scores, ordre_des_matches, remplacement, avant (team events), and
// date_OED, the stamp of the last change.
//
// The list lives from the opening of a competition (vider_matchs_gen) and is appended to,
// never sorted. It is indexed by PoulTab and number (pool bouts also by their two places),
// and by stamp, so that finding one object and writing the objects changed after a stamp
// cost in proportion to what is sought, not to the list. Every stamp written on an object
// of the list goes through this file, which keeps the stamp index true.
//
// Stamps come from the station network's modification counter (new_date_OED). Pool bout
// stamps are kept on the bout's element of the pool's grille_plus, table match stamps on the
// match object.
#pragma once

#include "lang/values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace valdore {

// ---- the list ----

// The objects in list order (borrowed; held by the list).
std::vector<Alo*> matchs_gen();
size_t nombre_matchs_gen();
// Empties the list (opening or closing a competition).
void vider_matchs_gen();
// The object of a table match, of a pool bout (places from 1 in either order); nil when
// there is none.
Alo* match_gen_tableau(Alo* nom_tableau, int numero);
Alo* match_gen_poule(int phase, int numero_poule, int place_a, int place_b);
// The objects of one kind (pool bouts: PoulTab digits only; or the others) whose stamp is
// above t, in list order (borrowed), found through the stamp index.
std::vector<Alo*> matchs_gen_modifies(bool poules, int64_t t);
// Takes one object out of the list (nothing when it is not in it).
void retirer_match_gen(Alo* objet);
// Stamps every object of the list (tous), or only those without a stamp.
void dater_matchs_gen(Alo* tampon, bool tous);

// The match state from two statuses: 3 both out of the fight, 1 when s1 is v or w or s2 is
// out, 2 when s2 is v or w or s1 is out, else 0.
int statut_match_gen(Alo* s1, Alo* s2);

// ---- pool side (places from 0 unless said) ----

// Removes every object of that phase (the pools of a round are being built).
void supprimer_matchs_gen_phase(int phase);
// Rebuilds the objects of a whole pool (tour -1: the pool's own nutour and numero); stamp
// 0 means one new stamp for the pool, -1 keeps each bout's stamp.
void maj_poule_entiere_TO_match_gen(int tour, int numero, Alo* poule, int64_t tampon);
// Refreshes the object of places i + 1 and j + 1; creates it only on a station that opened
// the competition over the network or on an auxiliary sending to the web (elsewhere a
// missing object is a developer trace). Always false.
bool maj_poule_TO_match_gen(Alo* poule, int i, int j, int64_t tampon);
// The same with a new stamp.
void maj_match_gen_poule(Alo* poule, int i, int j);
// maj_match_gen_poule for every pair i < j of the pool's places.
void maj_tous_matchs_gen_poule(Alo* poule);
// True when places i + 1 and j + 1 are named in that order in the order of bouts of the
// pool's piste (also when the pair is not found, with a developer trace).
bool i_j_sont_selon_ordre_matchs_poule(Alo* poule, int i, int j);

// ---- table side ----

// Rebuilds the objects of all matches of a table (name nil: the table's nom). Stamp -1 puts
// each match's stamp (a new one when it has none) on its object; otherwise one stamp for the
// whole table (the given one, or a new one for 0) goes on every match and object and the
// table is marked modified.
void creer_matchs_gen_tableau(Alo* nom_tableau, Alo* tableau, int64_t tampon);
// The object of match n, created when missing and refreshed; with `tamponner`, a change
// gives the match and then the object new stamps and marks the table modified (with
// `forcer`, even when nothing changed: the stations then take the main computer's result
// again). `change` tells whether anything changed (or was created).
Alo* maj_match_gen_tableau_suite(Alo* tableau, int n, bool tamponner, bool& change,
                                 bool forcer = false);
Alo* maj_match_gen_tableau(Alo* tableau, int n);
void maj_matchs_gen_tableau(Alo* tableau);

// ---- change texts ----

// The field lists handed over for the pools, tables and rankings (parsed once, kept).
Alo* champs_oed_poules();
Alo* champs_oed_tableaux();
Alo* champs_oed_classements();

// The change text of class `classe` over the objects: each object whose stamp is above t,
// in the given order, written with the selected keys (the symbol tous: every key) under the
// print options "0R", the whole wrapped as "[" classe " (" objects ")] "; empty when none.
// `maximum` receives the highest stamp seen (at least t). Non-objects are skipped.
std::string texte_objets_modifies(const std::string& classe, const std::vector<Alo*>& objets,
                                  Alo* champs, int64_t t, int64_t& maximum);
// Pools: the pools given (those the pool store holds in memory); false on an error.
bool liste_poules_modifiees(const std::vector<Alo*>& poules, int64_t t, std::string& texte,
                            int64_t& maximum);
// Tables: the tables of the cache.
bool liste_tableaux_modifies(int64_t t, std::string& texte, int64_t& maximum);
// Rankings: the rankings held by the ranking store.
bool liste_classements_modifies(int64_t t, std::string& texte, int64_t& maximum);
// General match objects, every key: the pool bouts (PoulTab digits only) or the others.
bool liste_matchs_gen_modifies(bool poules, int64_t t, std::string& texte, int64_t& maximum);

}  // namespace valdore
