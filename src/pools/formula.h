// The competition formula and the phase state of the competition: the lookups every pool
// and table operation reads the formula through, the names of tables, the numbers and texts
// derived from the formula, and fixer_etat_formule, the one way the phase changes.
//
// The formula is the value of the symbol `ma_formule`, an object of the dictionary class
// `formule` (general parameters, phase state). Its rounds, series, table descriptions and
// grouped displays are the rows of four entity tables (TFicheEntites) of the classes
// tour_de_poules, suite_tableaux, description_tableau and multi_affichage, read in grid order:
// row 1 is the first round or series. The formula window creates those tables; a lookup on a
// class without a table answers as if the table were empty.
//
// Keys are interned in lower case: etatTour is stored as etattour, LesTableaux as
// lestableaux. Every lookup answers nil (or -1 for a row, 0 for a missing integer) when a
// round, series or table does not exist; callers test for it.
//
// Tables are named by a symbol made of the series letter and the size in decimal: the table
// of 32 places of series A is a32 (shown A32). The keys the formula check writes on the rows
// (nomSy, origines, classement_initial, LesTableaux, destination, nombre_entites on a series;
// suite, taille, nombre_entites, destination_vainqueurs, destination_battus, classe_apres,
// groupe_clasmt_vainqueur, groupe_clasmt_battus, rang_premier_vainqueur, nb_vainqueurs_clas,
// rang_premier_battu, nb_battus_clas, finales on a description) are described in
// formula_checks.h.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// ---------------------------------------------------------------------------------------
// The formula object

// The value of ma_formule when it is an object, else nil.
Alo* formule_courante();
// A fresh formule object (the dictionary's defaults, etat debut) made the value of
// ma_formule; for a new competition.
Alo* nouvelle_formule();

// ---------------------------------------------------------------------------------------
// Phase state: the triple (etat, etatTour, nutour) on the formula

// etat: debut, poules, tableaux or termine (absent reads as debut); etatTour: constitution or
// en_cours, may be absent (logged "### etatTour=nil" while the phase is poules or tableaux);
// nutour: 0 when absent.
void etat_formule(Alo*& phase, Alo*& etape, int& tour);
void etat_formule(Symbole*& phase, Symbole*& etape, int& tour);
// The stored etat (absent stays nil).
Alo* etat_courant();
bool en_phase_poules();
int tour_courant();
// The number of rounds in the tableaux and termine phases, else nutour.
int tour_ou_dernier();
// Writes each of the three that differs from the stored value; when anything was written
// the competition is marked modified, the state-file change is signalled and the answer is
// true. On an auxiliary or display station nothing is stored and the answer is true.
bool fixer_etat_formule(Alo* phase, Alo* etape, int tour);

// ---------------------------------------------------------------------------------------
// Rounds of pools

int nb_tours_poules();
// The round row of round N (row N of the rounds grid); nil outside 1 .. number of rounds.
Alo* tour_de_poules_no(int n);
int nb_poules_tour(int n);
// entites_fin of the last round, or the formula's nombre_entites without rounds.
int nb_entites_fin_poules();
bool avec_dernier_tour_par_niveau();
bool est_dernier_tour_par_niveau(int n);
// The option, and either (poules, nutour = number of rounds) or (debut with one round).
bool dernier_tour_par_niveau_courant();
std::string texte_dernier_tour_par_niveau();
// Neither a round nor a series.
bool formule_vide();

// ---------------------------------------------------------------------------------------
// Series and tables

int nb_suites_tableaux();
// The first series whose nomSy (its nom in lower case before any check) is loosely equal to
// the symbol; nil when none.
Alo* suite_tableaux_de(Alo* lettre);
// Its grid row; -1 when absent.
int ligne_suite_tableaux(Alo* lettre);
// Series whose critere_constitution is not progression_naturelle.
int nb_suites_non_naturelles();
// The first description whose nom equals the name as text, case ignored; nil when none.
// Accepts a description itself (answered unchanged).
Alo* description_tableau_de(Alo* nom);
// The series of a table name or description (by its letter); nil when none.
Alo* suite_du_tableau(Alo* tableau);
// The table after it in its series' LesTableaux (nil after the last) / the same when it is
// among the active tables (the tables engine's tableaux_actifs), else nil.
Alo* tableau_suivant(Alo* tableau);
Alo* tableau_suivant_actif(Alo* tableau);
// The first table of the series that is active; for a series object, a series letter or a
// table name.
Alo* premier_tableau_actif(Alo* suite);
Alo* premier_tableau_actif_de_suite(Alo* lettre_ou_nom);
bool est_premier_tableau_actif(Alo* tableau);
// Among the active tables of its series the one just before it; nil when it is the first
// active one or is not active.
Alo* tableau_actif_precedent(Alo* tableau);
// The last table of the series (letter or table name) / the table is that one.
Alo* dernier_tableau_de_suite(Alo* lettre_ou_nom);
bool est_dernier_tableau(Alo* tableau);
// (0, size / 2) for a table that is not the last of its series; (the series'
// entites_exemptees, max(its qualifies, 1)) for the last one.
void exemptes_et_qualifies_tableau(Alo* tableau, int& exemptes, int& qualifies);
// The first table of the series that receives its losers when that series has natural
// progression; nil otherwise.
Alo* premier_tableau_des_battus(Alo* tableau);
// The table's series has natural progression.
bool suite_naturelle(Alo* tableau);
// 0 the same name; other series: -2 when t1's series orders first (generic order), else 2;
// one series: -1 when t2 comes at or after t1 in LesTableaux (the larger first), else 1.
int comparer_tableaux(Alo* t1, Alo* t2);
// The display name of a table (name or description): with tables by level "Phase k";
// otherwise its nom_etendu with a capital first letter. Empty for no table.
std::string nom_phase_tableau(Alo* tableau);
// The number of entities ranked at the end of the competition (never below 1).
int nb_classes_fin();

// Tables by level.
bool avec_tableaux_par_niveau();
int nb_tableaux_par_niveau();
int nb_tab_niveaux();
// log2_superieur of the tables per level when tables are by level, else 100.
int nb_niveaux_tableaux();
// The product tables per level × levels of the formula, halved until it is not above n.
int taille_max_par_niveau(int n);
std::string texte_tableaux_par_niveau();

// ---------------------------------------------------------------------------------------
// Table names

// The symbol of the printed series and the size ("a" and 32 give a32).
Symbole* nom_tableau(Alo* suite, int taille);
// The series symbol (first character) and the size (the integer from the second character,
// 0 when there is none); no series and 0 for an empty value.
void decomposer_nom_tableau(Alo* nom, Alo*& suite, int& taille);
void decomposer_nom_tableau(Alo* nom, Symbole*& suite, int& taille);
Symbole* suite_du_nom_tableau(Alo* nom);

// ---------------------------------------------------------------------------------------
// Texts of the formula

// "There are N fencers" with, when exempted > 0, " (E at the start, X exempted)".
std::string texte_il_y_a(int dans_poules, int entites, int exemptes);
// "4 pools of 6" or "4 pools (3 pools of 6, 1 pool of 5)"; empty for a round without pools.
std::string texte_repartition_poules(Alo* tour);
// The separation line of a round or series ("Separation by: clubs, nations, limit 2").
std::string texte_decalage(Alo* ligne);
// The plural name of a separation criterion (the federation's league levels by name).
std::string texte_critere_decalage(Alo* ligne, Alo* critere);

// ---------------------------------------------------------------------------------------
// Numbers

// The smallest power of two not below n, from 1 (1 for n <= 1).
int puissance2_superieure(int n);
int puissance2(int n);
// Doublings from 1 to reach n (0 for n <= 1).
int log2_superieur(int n);
// n equals puissance2_superieure(n) (true for 1).
bool est_puissance2(int n);

// ---------------------------------------------------------------------------------------
// Championship kind (texts of the competition, trimmed and lower case)

std::string championnat();
bool championnat_fie();
bool championnat_efc();
bool championnat_fie_ou_efc();
bool compe_internationale();
std::string texte_prop_competition();

// ---------------------------------------------------------------------------------------
// Lists for other subsystems

// (tour_de_poules suite_tableaux description_tableau multi_affichage), built once, permanent.
Alo* tables_formule();
// Stamps every row of the rounds ("P"), series ("S") and descriptions ("T") named in the
// letters as modified, republishes the formula when it is published and marks the
// competition modified. rafraichir_formule is that with "PST".
void rafraichir_grilles_formule(const std::string& lettres);
void rafraichir_formule();

}  // namespace valdore
