// Team tools of the fencer and team tables: teams made from an affiliation of the fencers,
// team sheets, the entry rank (serie) and points of each team computed from its fencers and
// the switches of that computation, and the check of the wheelchair categories.
#pragma once

#include "lang/values.h"

namespace valdore {

class TFicheEntites;

// "Attribution": the affiliation asked (club, league or nation); each fencer that has it
// and no team joins the team of that affiliation, made when there is none. A team belongs
// to an affiliation by the affiliation object it holds, not by its name, so that two clubs
// of one name under different leagues make two teams; a team typed by hand with that name
// and no affiliation is taken and given it.
void Attribution1Click(TFicheEntites& table_tireurs);
// Makes the teams for the field (club1, ligue1 or nation1); the number of fencers placed.
int attribuer_equipes(Alo* champ);

// Team sheets of the selected or all teams, through the document window.
void FicheEquipe1Click(TFicheEntites& table_equipes);

// The members that count among a team's fencers (already sorted): in a mixed team event
// the first two men and the first two women, otherwise the first three (a new list).
Alo* membres_calcul(Alo* tireurs);
// The team class's serie field made (not) editable.
void proteger_serie_equipes(Alo* classe, bool modifiable);
// The largest serie among the members that count, with the unranked members counted: true
// when none is missing, else the rank for the unranked is asked on the fencer table.
bool controler_series_tireurs(Alo* equipes, int32_t& plus_grand);
// Computes the serie (sum then each member's rank) or the points (sum) of the teams from
// their fencers, once the user agrees; answering no switches the computation off.
bool calculer_series_points_equipes(Alo* quoi, bool presents);

// The check marks of the team menu's "calculer series" and "calculer points" items, from
// the competition's two switches; the window applies them after each switch.
struct MarquesCalculEquipes {
  bool series = false, points = false;
};
MarquesCalculEquipes marques_calcul_equipes();

void ouiCalculSerieClick();
void nonCalculSerieClick();
void ouiCalculPointsClick();
void nonCalculPointsClick();

// The present fencers of present teams whose wheelchair category is neither A nor B,
// listed in the help window; their number.
int verifier_categories_handisport();

}  // namespace valdore
