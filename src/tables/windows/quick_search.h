// The quick search of the tables window: the beginning of a family name typed in the search
// field finds every match of the active tables in which that person fences or referees; the
// hits are outlined on the bracket images and stepped through one by one.
//
// The outlines are drawn over the images, never into them: surlignages gives the colour of
// every outlined match (green the followed match, red the current hit, blue the other hits)
// and surlignages_changes the matches whose outline changes from one state to the next, so
// that the window repaints only those boxes.
#pragma once

#include "lang/values.h"
#include "platform/colours_fonts.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace valdore {

struct ResultatRecherche {
  // Match codes in the order found, a code once per hit (a code may come twice).
  std::vector<std::string> occurrences;
  // The series letters (upper case) holding hits, once each, in the order found.
  std::string series;
  // The hits whose match has no winner yet.
  std::vector<std::string> indecis;
  int tireurs = 0, arbitres = 0;
  // The one person named by every hit; nullptr when none or several.
  Alo* personne = nullptr;
  // The index of the current hit in occurrences (-1: none).
  int courant = -1;
  const std::string* code_courant() const {
    return courant >= 0 && courant < static_cast<int>(occurrences.size()) ? &occurrences[courant]
                                                                          : nullptr;
  }
};

// Runs the search of the text (trimmed, case ignored; 2 characters or fewer find nothing)
// over every match of the active tables: its two competitors, then its referees, then its
// video referees. The current hit is the first undecided one, else the last.
ResultatRecherche chercher_dans_tableaux(const std::string& saisie);

// The next (avant) or previous hit; when `meme_arret(a, b)` says that two hits make one stop
// (a reduced series), the move goes on past the hits of the same stop. Stays at the ends.
int pas_recherche(const ResultatRecherche& r, bool avant,
                  const std::function<bool(const std::string&, const std::string&)>& meme_arret);

// The colour of every outlined match: the followed match green, the current hit red, the
// other hits blue.
std::map<std::string, Couleur> surlignages(const ResultatRecherche& r, const std::string& suivi);
// The codes whose outline colour differs between two states (added, removed or recoloured).
std::vector<std::string> surlignages_changes(const std::map<std::string, Couleur>& avant,
                                             const std::map<std::string, Couleur>& apres);

constexpr Couleur COULEUR_SUIVI = couleur_rvb(0, 128, 0);
constexpr Couleur COULEUR_COURANT = couleur_rvb(255, 0, 0);
constexpr Couleur COULEUR_OCCURRENCE = couleur_rvb(0, 0, 255);

}  // namespace valdore
