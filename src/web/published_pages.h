// The published pages index and the navigation menu of the web service.
//
// Every page published on the web service is recorded with its page number, its file name and
// its title in the competition's list `listeFichiersWeb` (a list of (number file title) lists
// in ascending page number, one entry a number, saved with the competition). The list orders
// the navigation menu that the web service shows beside every page: the entry lists (2, 3),
// the formula (8), the rounds of pools (100 + 5 x round and the next two), the final ranking
// after the pools (199), the tables series by series from the largest (1000 + ...), and the
// general ranking (3000) last.
//
// A working copy of the list is kept between calls: it is what the menu lists. An auxiliary
// station that sends its results to the main computer keeps the list in the working copy
// alone (the competition it holds is the main computer's).
//
// The menu and the redirect page are texts: the publisher uploads them ("menu.html",
// "index.php"). Every name placed in an address is percent-encoded and every text of an
// attribute or a link escaped, so that a name with "&", "#", "<" or a quote keeps the menu
// well-formed and its links whole.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// Records the page (its file name is the last part of chemin) under its number: an entry of
// the same number gets the new file name and title, and the answer is false; otherwise the
// entry is inserted in number order and the answer is true.
bool enregistrer_page_publiee(int numero, const std::string& chemin, const std::string& titre);
// The working copy of the list (the last read or written); nil when none.
Alo* fichiers_web_publies();
// Forgets the working copy (the competition closed, the pages to be published again).
void oublier_pages_publiees();
// The list of the open competition: the competition's own, or the working copy alone on a
// station that sends its results to a main computer.
Alo* liste_pages_publiees();
// Whether a page of that file name (case ignored) / of that number is in that list.
bool page_publiee(const std::string& fichier);
bool page_publiee(int numero);

// The navigation menu: the competition's link, then one link a recorded page, in order.
std::string menu_html(const std::string& organisation, const std::string& evenement,
                      const std::string& competition);
// The redirect page "index.php" that sends the visitors of the competition's folder to the
// service's own page of the competition.
std::string page_index_redirection(const std::string& organisation, const std::string& evenement,
                                   const std::string& competition);

}  // namespace valdore
