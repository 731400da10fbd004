// Writing FFF files for the rank-list exports: the header line, the event line, then one
// line per competitor in four groups separated by ";" (name, first name, birth date, sex,
// nation, bib, team; federation licence; national licence, league, club; rank). Every
// written text has its ";" and "," turned into blanks, so that the file reads back into the
// same columns (formats/fff_files.h).
#pragma once

#include "lang/values.h"

#include <string>
#include <string_view>

namespace valdore {

// The whole file (lines ended by CR LF). `entites`: the fencers, or the teams, to write;
// `sorte`: the file type written in the header (sauvegarde, or the class of the open base
// for the general ranking); a competitor is written when `dernier` is 9999 or its rank
// field lies between `premier` and `dernier`; the rank written is that field plus
// `decalage`. Excluded competitors are left out.
std::string ecrire_fff(Alo* entites, Symbole* sorte, int decalage, int dernier, int premier,
                       Symbole* champ_rang);
// One competitor line (without line end); empty when the fencer or the competitor is
// excluded. `tireur` is nil for a team's own line.
// The text with each of the signs turned into a blank: what keeps a written value inside its
// column of a separated file (";" and "," for FFF, ";" and the line breaks for column text).
std::string blanchir_signes(std::string texte, std::string_view signes);
std::string ligne_fff(Alo* tireur, Alo* competiteur, const std::string& equipe, Symbole* sorte,
                      int decalage, Symbole* champ_rang);

}  // namespace valdore
