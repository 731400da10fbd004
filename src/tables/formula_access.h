// What the tables engine reads of the formula beyond the formula layer's lookups
// (pools/formula.h), and its way to the ranking store.
//
// The series and the table descriptions are the rows of the formula's entity tables
// (suite_tableaux, description_tableau), in grid order. The ranking store and the barrage at
// a cut are reached through an installable port; until one is installed, a store kept in
// memory here and a barrage that gives the good status to every row ranked within the cut
// stand in.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// Symbol of a key, interned once per use site.
#define TSYM(nom)                                                   \
  ([]() -> ::valdore::Symbole* {                                    \
    static ::valdore::Symbole* const s = ::valdore::StrToSym(#nom); \
    return s;                                                       \
  }())

// ---- the formula rows ----

// The series rows in grid order (borrowed entities).
std::vector<Alo*> suites_tableaux();
// The descriptions in the description sort order: series ascending, then size descending.
std::vector<Alo*> descriptions_tableaux();

// ---- table names ----

// The table name in upper case.
std::string nom_majuscule(Alo* nom);
// Same table name, compared as texts with case ignored.
bool memes_noms(Alo* a, Alo* b);

// ---- series and phase ----

// The series' LesTableaux (largest first), borrowed.
Alo* tableaux_suite(Alo* serie);
// Before the tables phase: no series, or debut / poules, or tableaux in constitution.
bool avant_tableaux();
// Every description not among the active tables becomes inactive (after a change of the
// exempted count).
void verifier_formule_et_activer(const std::vector<Alo*>& actifs);
// The name of the competitors' class, in the language of the texts.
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
// Hands a ranking to the store behind the port (the built-in one keeps a reference).
void stocker_classement(const std::string& nom, int tour, Alo* lignes);
int traiter_barrage(bool demander, Alo*& lignes, bool& ok, Alo* mauvais, Alo* bon,
                    const std::string& cle_mauvais, const std::string& cle_bon,
                    const std::string& legende, int coupe);
// Frees the rankings of the built-in store.
void vider_classements_internes();

}  // namespace valdore
