// The progress machine of the tables phase: after each change it looks at the active tables
// and derives the tables in progress, the tables waiting for constitution, the phase of the
// competition and its end, and the progress text shown to the organisers (matches to enter,
// match sheets to print, the table to create next). It also corrects missing transfers,
// checks ties at a qualification cut when a table finishes, and asks for the rankings, the
// saves and the publishing at the right moments.
//
// Competition properties written: tableaux_en_cours, tableaux_a_faire, matches_a_imp.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// What the machine asks beyond the tables engine; do-nothing until installed.
struct SuitesDeroulement {
  std::function<void()> message_compe_finie;            // the end of the competition
  std::function<void(const std::string&)> sauvegarder;  // immediate save (tag)
  std::function<void()> publier;                        // web files of the tables, state
  std::function<void()> redessiner;                     // the tables window
};
void installer_suites_deroulement(SuitesDeroulement s);

// Runs the machine; once more when a tie at a cut changed the formula (result 0).
int actualiser_etat();
// One run: 1, or 0 when a tie at a qualification cut changed the formula.
int deroulement_tableaux();

// The progress text and the short status text of the last run.
const std::string& texte_deroulement();
const std::string& texte_statut_deroulement();

// The propagation correction of each run (off only while an immediate sheet is produced).
void fixer_correction_propagation(bool oui);

}  // namespace valdore
