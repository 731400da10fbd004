// The checks that keep the formula's rows consistent and the table layout derived from the
// series: what the tables engine reads of every table.
//
// verifier_formule parses the origins of every series, orders the series so that each one's
// origins are known before it, counts its entrants and makes one description_tableau row per
// table, then derives where the winners and losers of every table go, which tables are
// ranked after which, the ranking groups and the places each group gives. Problems of the
// series are reported on the console (erreur_formule) and the check goes on: nothing is
// refused, the check computes what it can.
//
// Keys written on a series (suite_tableaux row):
//   nomSy                the series letter as a lower-case symbol (lookups compare with it)
//   origines             the parsed origin terms: (classement_initial a b),
//                        (vainqueurs_suite X) and (battus_tableau T)
//   classement_initial   (first last) ranks of the initial ranking the series takes
//   nombre_entites       its entrants
//   LesTableaux          the names of its tables, largest first
//   destination          the letter of the series that receives its winners
// Keys written on a description (description_tableau row):
//   nom, nom_etendu, suite (the series letter), taille, nombre_entites
//   destination_vainqueurs, destination_battus   the tables receiving winners and losers
//   classe_apres         the tables whose entrants are ranked before this table's eliminated
//   groupe_clasmt_vainqueur, groupe_clasmt_battus   ranking groups of those going nowhere
//   rang_premier_vainqueur, nb_vainqueurs_clas, rang_premier_battu, nb_battus_clas
//                        the first rank and the count each group gives
//   finales              vrai on the final, the semi-finals and the third-place table
// On the competition: troisieme_place (the third-place table) and Svainqueur (vrai when a
// final of two decides the first place). On a round: its structure and qualification.
//
// The checks bound to the formula classes (verif_item, verif_ajout_item) run only while the
// formula window's edit gates are set around its own edits.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// ---- the edit gates of the formula window ----

// Series-and-rounds gate: enables the series checks and the propagating round check.
bool controle_suites_et_tours();
void fixer_controle_suites_et_tours(bool actif);
// Descriptions gate: enables the description check.
bool controle_descriptions();
void fixer_controle_descriptions(bool actif);
// Sets a gate for the life of the guard and restores it after.
class GardeControle {
 public:
  GardeControle(bool suites_et_tours, bool descriptions);
  ~GardeControle();
  GardeControle(const GardeControle&) = delete;
  GardeControle& operator=(const GardeControle&) = delete;

 private:
  bool suites_, descriptions_;
};

// ---- errors of the formula ----

// One error of the formula: the first of a check writes "ERROR: " and the text of
// err_formu_tab in upper case; each then writes the text and the value as a console line.
// Nothing on a station that opened the competition from the network.
void erreur_formule(const std::string& texte, Alo* valeur);
// Errors reported since the last check began.
int nb_erreurs_formule();

// ---- the checks ----

// Checks every series (the rows, plus the extra series being added, nil when none) and
// lays out the tables. With garder_descriptions, the descriptions already in the table (read
// from a model) are reused and rebuilt only when some are missing. Nothing on a station that
// opened the competition from the network. False when the table layout could not be made
// (circular origins, or a rebuild that failed).
bool verifier_formule(Alo* suite_en_plus, bool garder_descriptions);
// Recomputes one round's structure and qualification, carries its end count to the next
// round and to the first series, and tells the user what was adjusted. From a callback it
// runs only while the series-and-rounds gate is set.
void verifier_tour_de_poules(Alo* classe, Alo* tour, bool depuis_callback);
bool verifier_ajout_tour_de_poules(Alo* classe, Alo* tour);
// While the series-and-rounds gate is set, for a modified row whose nom is open to entry
// (a strong modification): the formula check.
void verifier_suite_tableaux(Alo* classe, Alo* suite);
// While the gate is set: the formula check with the new series.
bool verifier_ajout_suite_tableaux(Alo* classe, Alo* suite);
// While the descriptions gate is set, for a modified row: its destinations must name
// tables; a destination edit recomputes the ranking groups and the places, a group edit the
// places.
void verifier_description_tableau(Alo* classe, Alo* description);
bool verifier_ajout_description_tableau(Alo* classe, Alo* description);

// ---- parts of the layout, for the formula window and the tables engine ----

// The ranking groups from the classe_apres relation and the destinations.
void calculer_groupes_classement();
// The ranks given by each group; names the final, the semi-finals, the third place and
// the other place matches.
void places_tableaux();

}  // namespace valdore
