// Small helpers shared by the page renderers of the documents library: the label lines of a
// field description, its kind for the fitting rules, whether it is a margin column, and the
// present members of a team.
#pragma once

#include <string>
#include <vector>

#include "lang/values.h"

namespace valdore {

// The text of the field description's label (a message key), its lines separated by "¤".
std::vector<std::string> lignes_libelle(Alo* description, Alo* champ);
// The present members of a team in the order of the team check (a new list; the caller
// frees its cells).
Alo* membres_equipe(Alo* equipe);
// Whether the description's label is the symbol marge.
bool description_marge(Alo* description);
// The field's kind as the fitting rules read it (date, entier, chaine ...), lower case.
std::string genre_champ(Alo* description);

}  // namespace valdore
