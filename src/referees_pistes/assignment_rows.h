// Between the competition and the assignment's plain data: the rows built from the pools of a
// round or the bouts of tables, the referees offered (the present referees and those already
// standing somewhere), the initial state read from what the pools and bouts store, the
// same-hour-same-piste clashes, and writing a state back (under `arbitre` / `arbitreVideo`,
// or under the tentative keys `arbitreTMP` / `arbitreVideoTMP` for reports and printing).
//
// Main thread only: these read and write objects of the object language.
#pragma once

#include "lang/values.h"
#include "referees_pistes/assignment_data.h"

#include <string>
#include <vector>

namespace valdore {

// The rows of the pools first..last of the round (state 3 for a row without hour while
// only rows with an hour are kept).
void construire_lignes_poules(ContexteAffect& c, int tour, int premiere, int derniere,
                              bool seules_avec_heure);
// The rows of the bouts of the tables (names), in table order.
void construire_lignes_tableaux(ContexteAffect& c, const std::vector<Alo*>& tableaux,
                                bool seules_avec_heure);
// The present referees in the context (their plain copy), and their indexes as the list.
void ajouter_arbitres_presents(ContexteAffect& c);
// Index of the referee entity in the context, added when missing.
int indice_arbitre(ContexteAffect& c, Alo* entite);
// The state stored on the rows (entries for the rows in state 0).
EtatAffect etat_initial(ContexteAffect& c);
// Pairs of rows to assign at the same hour on the same piste (case ignored).
std::vector<std::pair<int, int>> conflits_heure_piste(const ContexteAffect& c);
// Writes the state into the pools and bouts of the rows in state 0: final under arbitre and
// arbitreVideo, otherwise under the tentative keys; with mettre false the keys are cleared.
void affecter_arbitres_aux_matches(const ContexteAffect& c, const EtatAffect& e, bool final,
                                   bool mettre);

// Sets the tentative referees for the time it lives and clears them on every way out,
// exceptions included.
class GardeArbitresProvisoires {
 public:
  GardeArbitresProvisoires(const ContexteAffect& c, const EtatAffect& e);
  ~GardeArbitresProvisoires();
  GardeArbitresProvisoires(const GardeArbitresProvisoires&) = delete;
  GardeArbitresProvisoires& operator=(const GardeArbitresProvisoires&) = delete;

 private:
  const ContexteAffect& c_;
  const EtatAffect& e_;
};
// Whether the tentative referees are shown (the flag a table printing reads).
bool& montrer_arbitres_provisoires();

// The referee's affiliation text over four levels ("FRA IDF Paris", "-" first without level 1).
std::string texte_affiliation_personne(Alo* personne);

}  // namespace valdore
