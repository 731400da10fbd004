// The direct-elimination table and its matches: the table object `tableau`, its match
// objects and their match lists, the states of a table and of a series with their fill
// percentages, the standard seeding order, the creation of an empty table, the loading of
// the series from the formula (the active tables) and the small queries on series and
// matches that every other part of the tables engine uses.
//
// A table object carries nom, taille, etat (vide, preparation, en_cours, termine), etatcopie,
// les_matches (taille/2 match objects in bracket order: match k holds places 2k-1 and 2k),
// exempte, the percentages plein, nbBloques, nbVerifies (and nbEquipesComposees in team
// events), the save counters numSave and numSaveCopie, readTime, readTimeVrai, date_OED,
// ModifWeb and preparation. Other layers add keys of their own; the engine keeps them.
//
// A match object (`match_tableau`) carries `match` (the match list), `numero` (from 1),
// `bloque` (0 open, 1 blocked, 2 verified) and the bout details of the later layers. The match
// list: 0 and 1 the competitors of the upper and the lower place (an entity, the symbol
// nobody for a bye, nil while undecided), 2 and 3 their results (touches or the status words
// abandon, exclusion, forfait), 4 the winner, 5 and 6 the seed numbers, from 7 the card slots
// and the bout data.
//
// The tables data (the names of all tables, the active tables and the cache of table
// objects, table_store.h) live from the first initialisation until vider_cache_tableaux.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// Positions of the match list.
constexpr int M_TIREUR1 = 0;
constexpr int M_TIREUR2 = 1;
constexpr int M_RESULTAT1 = 2;
constexpr int M_RESULTAT2 = 3;
constexpr int M_VAINQUEUR = 4;
constexpr int M_RANG1 = 5;
constexpr int M_RANG2 = 6;
constexpr int M_CARTONS1 = 7;  // first of the per-bout data (cards, bout data ...)

Symbole* sym_nobody();
inline bool est_nobody(Alo* v) { return v == static_cast<Alo*>(sym_nobody()); }
// An entity in a place: anything set that is not the bye.
inline bool est_competiteur(Alo* v) { return v && !est_nobody(v); }

// ---- matches ----

// The list of match objects of a table (borrowed).
Alo* matches_tableau(Alo* tableau);
// The match object numbered n (from 1), nil beyond.
Alo* match_no(Alo* tableau, int n);
// The match list of a match object (borrowed).
Alo* liste_match(Alo* match);
// Writes a position of a match list (the list is at least 7 long).
void poser(Alo* liste, int position, Alo* valeur);

bool match_a_deux_tireurs(Alo* liste);
bool match_sans_exempt(Alo* liste);
Alo* vainqueur_match(Alo* liste);
Alo* vainqueur_reel(Alo* liste);
// nil while there is no winner; the other competitor when the winner's opponent has touches;
// nobody otherwise (a loser by abandon, exclusion or forfeit goes nowhere).
Alo* battu_match(Alo* liste);

// ---- seeding ----

// The seed at each place 1..N (N rounded up to a power of two, at least 2), in a vector
// indexed from 0; its own inverse.
std::vector<int> ordre_placement(int n);
// With tables by level, the order of B repeated for each block of B places.
std::vector<int> ordre_placement_par_niveau(int n);
// The new match lists (nil x5, seed, seed) of a table of N places.
Alo* creer_matches_tableau(int n);
// The match objects (class match_tableau, numbered from 1) of an empty table of that size,
// each holding its new match list.
Alo* matches_vides_tableau(int taille);

// ---- tables ----

// A new empty table from its description (size: taille, else the size in nom); nil when it
// exceeds the maximum size.
Alo* creer_tableau(Alo* description, int taille_max);

struct EtatTableau {
  Symbole* etat = nullptr;
  bool fini_change = false;
  bool etat_change = false;
  Symbole* etat_place = nullptr;  // vide whenever nothing is placed
};
// Walks the matches once: states, percentages; with stocker, a changed state is recorded.
EtatTableau calcul_etat_tableau(Alo* tableau, bool stocker);
// The stored state of the table of a name or description.
Alo* etat_tableau(Alo* nom_ou_description);
// vide, en_cours or termine for a series symbol or object.
Symbole* EtatSuiteTableau(Alo* serie);

// ---- the tables data ----

// The stored initial ranking of the tables ("clastab_initial"), borrowed.
Alo* clastab_initial();
// True when the object (a multi-table row, a table choice) has no max_min, or n lies between
// its second (minimum) and first (maximum) element, bounds included.
bool dans_max_min(Alo* objet, int n);

// The active table names, in description order.
std::vector<Alo*> tableaux_actifs();
// Every table name of the formula.
const std::vector<Alo*>& tous_les_tableaux();
bool est_tableau_actif(Alo* nom);
// Loads the series with n entrants (n <= 0: nil): inactive tables, active list.
void charger_suites_tableaux(int n);
// Builds the tables data; true when a missing table had to be created.
bool initialisation_donnees_tableaux(const std::string& appelant);
void init_si_besoin(const std::string& appelant);
void vider_cache_tableaux();
// Empty tables for every description (when a formula is applied).
void creer_tableaux_vides();

// ---- series queries ----
// The first active table of a series and the active table before a table are the formula
// layer's (pools/formula.h): it reads the active tables through the tables services, so the
// engine answers there only once installed (installer_services_tableaux_moteur).

std::vector<Alo*> suite_depuis_tableau(Alo* nom);
std::vector<Alo*> suite_a_partir_de(Alo* nom, Alo* arret);
std::vector<Alo*> tableaux_de_la_suite(Alo* nom);
std::vector<Alo*> premiers_tableaux_des_suites();
std::vector<Alo*> tableaux_a_faire();
std::vector<Alo*> tableaux_refaisables();
bool tableau_suivant_a_montrer(Alo* nom, Alo*& courant);
Alo* destination_battus_du_precedent(Alo* a, Alo* b);
// The tables before it in its series become inactive, it and the following ones active.
void activer_a_partir_de(Alo* nom);

// ---- document support ----

// For each block k of the model's liste_tab_a_imp (at least one), the keys lesTableauxk,
// tableauxGauchek, tableauxDessousk, tableauxDessousGauchek get the tables named under
// lesNomstableauxk, nomsTableauxGauchek, nomsTableauxDessousk, nomsTableauxDessousGauchek.
void preparer_liste_tableaux_a_imprimer(Alo* modele);
// The tables named under the key (a list of names or a text of names), each fetched again
// when older than 5 seconds, followed by one summary object whose les_matches pair the last
// table's matches two by two (with the model's arbitre) or its winners two by two (the
// next round; an odd last winner with the symbol non_match); written under the key of
// objects.
void charger_liste_tableaux_document(Alo* modele, Alo* cle_noms, Alo* cle_objets, bool drapeau,
                                     bool arbitres);

}  // namespace valdore
