// The nations ranking over one or several competitions' result XML files (written by this
// program or by the federation): the nations ranked by the sum of the ranks of their N best
// fencers, by the federation points of their N best, or by medals; the result lines and the
// XHTML page with the nations' flags.
//
// Every text that comes from a result file or from the titles (nation codes, names,
// titles) is escaped as XML in the page; each flag image is a closed element with its
// alternative text. The page is written whole through the safe write.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

enum class MethodeNations { rangs, points, medailles };

// One nation: its code (upper case), total, rank, and per competition its values (ranks or
// points, at most N) or its gold, silver and bronze counts.
struct LigneNation {
  std::string code;
  int total = 0;
  int rang = 0;
  std::vector<std::vector<int>> valeurs;
};

struct ClassementNations {
  std::vector<LigneNation> lignes;   // in ranking order
  std::vector<std::string> rapport;  // the result area's lines
};

// Federation points of a rank in an individual or a team competition.
int points_fie_individuel(int rang);
int points_fie_equipe(int rang);

// Ranks the nations over the files (competition i is the i-th file). N from 1 to 10, else
// the rapport holds the refusal alone.
ClassementNations classer_nations(const std::vector<std::string>& fichiers, MethodeNations methode,
                                  int n);
// The nation's short name for the page: the second field after the code on the line of
// "Nations.csv" holding ";" code ";", or the code itself.
std::string nom_nation_page(const std::string& code);
// The XHTML page of the ranking with the titles.
std::string page_classement_nations(const ClassementNations& c, MethodeNations methode,
                                    const std::vector<std::string>& titres);
// The titles of the page for the method, N and the number of files (at least five lines).
std::vector<std::string> titres_classement_nations(std::vector<std::string> titres,
                                                   MethodeNations methode, int n, int fichiers);
// The result XML files of a folder ("*.xml" in any case), in the reverse order of the
// folder listing.
std::vector<std::string> fichiers_resultats(const std::string& dossier);

}  // namespace valdore
