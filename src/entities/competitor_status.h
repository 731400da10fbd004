// The status of a competitor (normal, abandon, exclusion, forfait) as stored, as displayed
// (n, a, z, f) and in short (DNF, EXC, DNS); the status dialog asked through the interaction
// port; where a competitor stands in the competition's progress, which decides the status
// changes the entry form allows.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

Alo* statut_vers_affiche(Alo* statut);
Alo* statut_depuis_affiche(Alo* affiche);
Alo* statut_non_normal(Alo* affiche);
Alo* statut_court(Alo* statut);

// The choices of the status dialog (texts) in order, and the display status of each.
struct ChoixStatut {
  std::string texte;
  Alo* affiche = nullptr;  // n, a, z, f
  bool medical = false;
};
std::vector<ChoixStatut> choix_statuts(bool forfait, bool abandon_exclusion, bool normal);
Alo* dialogue_statut(bool titre_statut, Alo* statut_affiche, Alo* entite, bool forfait,
                     bool abandon_exclusion, bool normal);
Alo* dialogue_abandon(Alo* entite);

// Where a competitor stands in the competition's progress, as the pools and tables services
// answer it: what decides which status changes the entry form allows.
struct SituationStatut {
  Alo* phase = nullptr;      // debut, poules, tableaux, termine (after the adjustments)
  Alo* sous_etat = nullptr;  // constitution, en_cours ...
  int tour = 0;              // the formula's round
  int rang_tour = 0;         // the last round of pools whose results count
  bool elimine = false;      // out after the pools
  bool sortie_except = false;
  bool dans_matches = false;  // in bouts of the current pools or of the tables
  bool qualifie = false;
  bool en_poule = false;  // in a pool of a counted round
};
SituationStatut situation_statut(Alo* entite);

}  // namespace valdore
