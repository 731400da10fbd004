// The plain-text reports of the assignment being edited, written whole into the competition's
// auxiliary folder (created when missing) and opened with the desktop's default program: the
// referees of each pool or bout, the pools or bouts of each referee (three detail levels),
// and the referees with little activity first.
//
// While the pools or bouts of each referee are reported, the tentative referees are written
// under arbitreTMP / arbitreVideoTMP; they are cleared again on every way out, a failed write
// or an error included.
#pragma once

#include "referees_pistes/assignment_data.h"

#include <string>

namespace valdore {

// The lines of the reports (each without its line end).
std::string texte_rapport_arbitres_des_lignes(const ContexteAffect& c, const EtatAffect& e,
                                              int champ);
std::string texte_rapport_lignes_des_arbitres(const ContexteAffect& c, const EtatAffect& e,
                                              int niveau, int champ);
// The total with a decimal point before its last digit: 35 -> 3.5, 5 -> 0.5, 0 -> 0.0.
std::string texte_total_activite(int total);

// Writes the report file and opens it; the path written, empty when writing failed (the file
// layer's error is shown).
std::string rapport_arbitres_des_lignes(const ContexteAffect& c, const EtatAffect& e, int champ);
std::string rapport_lignes_des_arbitres(const ContexteAffect& c, const EtatAffect& e, int niveau,
                                        int champ);
std::string rapport_arbitres_peu_actifs(const ContexteAffect& c);

// Writes a report file of that name whole in the auxiliary folder and opens it; the path, or
// empty when it could not be written (the file layer's error is shown).
std::string ecrire_rapport(const std::string& nom, const std::string& texte_rapport);
// The auxiliary folder, created when missing; empty when there is none.
std::string dossier_auxiliaire_rapports();

}  // namespace valdore
