// The neutrality report of the referees for a division of a table: for each referee of the
// window's list the zones (halves, quarters or eighths) on which it has no affiliation conflict
// with the competitors of the bouts to assign, the conflict counts per zone, and per zone the
// referees that are neutral on it. Written whole as "neutre_sur.txt" in the auxiliary folder.
#pragma once

#include "referees_pistes/assignment_criteria.h"

#include <string>

namespace valdore {

// The text of the file for the division d (2, 4 or 8).
std::string texte_neutralite(const ContexteAffect& c, const Poids& p, int d,
                             const std::string& titre);
// True when no bout to assign of the referee's zones conflicts with it.
bool arbitre_neutre_sur_zones(const ContexteAffect& c, const Poids& p, int arbitre);
// Writes the file and opens it; the path, or empty when it could not be written.
std::string ecrire_neutralite(const ContexteAffect& c, int d);

}  // namespace valdore
