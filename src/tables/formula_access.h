// The tables engine's reading of the formula and of the ranking store: small accessors on
// the formula object `ma_formule`, its series (`suite_tableaux` rows) and its table
// descriptions (`description_tableau` rows), on table names, and on the stored rankings.
//
// The formula rows are the rows of the formula's entity tables, in grid order; a source of
// rows can be installed in their place (tests build the rows as values). The ranking store
// and the barrage at a cut are reached through an installable port; until one is installed,
// a store kept in memory here and a barrage that gives the good status to every row ranked
// within the cut stand in.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// Symbol of a key, interned once per use site.
#define TSYM(nom) ([]() -> ::valdore::Symbole* { static ::valdore::Symbole* const s = ::valdore::StrToSym(#nom); return s; }())

// ---- the formula rows ----

struct SourceFormuleTableaux {
  // The rows of each formula table in grid order (borrowed entities).
  std::function<std::vector<Alo*>()> tours;
  std::function<std::vector<Alo*>()> suites;
  std::function<std::vector<Alo*>()> descriptions;
};
// Installs a source of rows; an empty source reads the formula's entity tables again.
void installer_source_formule(SourceFormuleTableaux source);

Alo* ma_formule();
int nb_tours_poules();
std::vector<Alo*> suites_tableaux();
// The descriptions in the description sort order: series ascending, then size descending.
std::vector<Alo*> descriptions_tableaux();
int nb_suites_tableaux();

// The first series whose nomSy (else nom) is loosely equal to the symbol; nil otherwise.
Alo* suite_tableaux_de(Alo* serie);
// The first description whose nom equals the name as text, case ignored.
Alo* description_tableau_de(Alo* nom);

// ---- table names ----

// Series letter + size, lower case (A32 is a32).
Symbole* nom_tableau(Alo* serie, int taille);
// The series symbol (first character) and the size (integer from the second character).
void decomposer_nom_tableau(Alo* nom, Symbole*& serie, int& taille);
Symbole* suite_du_nom_tableau(Alo* nom);
// The table name in upper case.
std::string nom_majuscule(Alo* nom);
// Same table name, compared as texts with case ignored.
bool memes_noms(Alo* a, Alo* b);

// ---- series and tables of the formula ----

// The series' LesTableaux (largest first), borrowed.
Alo* tableaux_suite(Alo* serie);
Alo* suite_de_tableau(Alo* nom);
// The table after it in its series' list (nil after the last).
Alo* tableau_suivant(Alo* nom);
Alo* dernier_tableau_de_suite(Alo* nom);
bool est_dernier_tableau(Alo* nom);
// The series' critere_constitution is progression_naturelle.
bool suite_naturelle_serie(Alo* serie);
bool suite_naturelle(Alo* nom);
// The first table of the series that receives the losers when that series is natural.
Alo* premier_tableau_des_battus(Alo* nom);
// (exempted, winners) of a table.
void exemptes_et_qualifies_tableau(Alo* nom, int& exemptes, int& vainqueurs);
// The description's nom_etendu with a capital, else the name in upper case.
std::string nom_phase_tableau(Alo* nom_ou_description);

// ---- formula values ----

bool avec_tableaux_par_niveau();
int nb_tableaux_par_niveau();
int nb_entites_fin_poules();
// The smallest power of two not below n, from 1.
int puissance2_superieure(int n);
// Phase, step and round of the formula (etat absent reads as debut).
void etat_formule(Symbole*& etat, Symbole*& etat_tour, int& tour);
// Writes what differs; marks the competition modified; true when written (true without
// writing on an auxiliary or display station).
bool fixer_etat_formule(Alo* etat, Alo* etat_tour, int tour);
// Before the tables phase: no series, or debut / poules, or tableaux in constitution.
bool avant_tableaux();
// Every description not among the active tables becomes inactive (after a change of the
// exempted count).
void verifier_formule_et_activer(const std::vector<Alo*>& actifs);
// The message "il_y_a" of the competitors' class with the count, then the entrants and the
// exempted when there are any.
std::string texte_il_y_a(int dans, int entrants, int exemptes);
std::string libelle_classe_competiteurs();

// ---- rankings ----

struct PortClassements {
  // The rows stored under the file name (borrowed), nil when none.
  std::function<Alo*(const std::string&)> lire;
  // Stores a new ranking under the file name (the store takes the rows).
  std::function<void(const std::string&, int, Alo*)> enregistrer;
  // The ranking by origin of the competitors (a formula without pools): new rows (status,
  // rank, entity) or nil when it was cancelled.
  std::function<Alo*()> classement_origine;
  // Separates the ties across the cut: rows of rank up to the cut get the good status;
  // ok false when the user cancelled; the rows are sorted by status, rank, name.
  std::function<int(bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                    const std::string& cle_mauvais, const std::string& cle_bon,
                    const std::string& legende, int coupe)>
      barrage;
};
// Installs the port; empty members fall back on the built-in ones.
void installer_port_classements(PortClassements port);
Alo* classement_stocke(const std::string& nom);
// The ranking by origin (nil until the pools layer gives one).
Alo* classement_origine();
void enregistrer_classement(const std::string& nom, int tour, Alo* lignes);
int traiter_barrage(bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                    const std::string& cle_mauvais, const std::string& cle_bon,
                    const std::string& legende, int coupe);
// Frees the rankings of the built-in store.
void vider_classements_internes();

}  // namespace valdore
