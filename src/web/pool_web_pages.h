// The page of one round of pools: every pool of the round as a result grid, the way the pool
// sheet looks on paper (one row per fencer, one column per opponent, then the victories ratio,
// the index and the touches given), between the page head and foot of the page writer. The
// pools phase publishes a round with it (web mode) and the pools window exports a round to a
// file (local mode).
//
// Every text that comes from the competition (names, affiliations, referees, piste labels) is
// escaped, in the cells and in the attributes, so that the page stays well-formed whatever
// the entities are called.
#pragma once

#include <string>

namespace valdore {

// The settings of the web pages that the publication window offers: the referees of a pool or
// a table match are shown always, or only once it has started (the default).
struct OptionsPagesWeb {
  bool arbitres_toujours = false;
};
OptionsPagesWeb& options_pages_web();

// The pools page of the round. The title is the text of "poules" (capital first letter),
// followed by " #" and the round when the formula has several rounds; without faire only the
// title is given. Otherwise, with ecrire, the page is written to chemin (style sheets beside
// it) and the title given when the file was written; without, the title and the page text are
// given. When the title is empty at the end (a failure, a file that could not be written) the
// console says so. Answers whether the title is given. Raises nothing.
bool poules_en_html(bool ecrire, const std::string& chemin, int tour, std::string& titre,
                    std::string& texte, bool faire, bool web);
// The text of one pool of the round: a spacer before every pool but the first, the paragraph
// of its time, piste and referees once it has started (or always, by the setting), and its
// result grid. Raises erreur_gene when the pool cannot be read.
std::string une_poule_en_html(int tour, int numero, bool web);

}  // namespace valdore
