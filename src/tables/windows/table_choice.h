// The choice of one table, or of a run of consecutive tables of a series, that several
// commands of the tables window ask for (pistes and times, documents, team placement), and
// the reset of the referees of a table.
//
// Both ask the user through the interaction port; the referee reset asks the technical
// directorate's authorisation under the official rules (the authorisation of the changes of
// course, pools/round_redo.h) and writes what was decided into the action history.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// The active tables, in order: only the first active table of each series whose state is
// not vide (premiers), without the series of natural progression (sans_naturelle), sizes
// from plus_petite to plus_grande, at most max_n of them.
std::vector<Alo*> liste_tableaux(bool premiers, bool sans_naturelle, int max_n, int plus_grande,
                                 int plus_petite);

struct ChoixTableaux {
  bool ok = false;
  Alo* tableau = nullptr;  // the chosen table
  Alo* fin = nullptr;      // the end table of the run (the chosen one when there is no run)
};

// The table choice dialog: one table (plage false) or the first table of a run and its end
// (plage true). Nothing to offer: the information "pasTableau" and no table. A cancelled
// choice answers no table.
ChoixTableaux choisir_tableaux(bool plage, bool premiers, int plus_longue, int plus_grande,
                               int plus_petite, bool sans_naturelle);

// The active tables not yet finished that have referees in a match without a bye and without
// a winner.
std::vector<Alo*> tableaux_avec_arbitres();

// RAZarbitres1Click: the referees of a chosen table cleared, except in its finished matches
// (two real competitors and a winner), after a red question and, under the official rules, the
// directorate's authorisation (refused: nothing changes; either answer goes into the action
// history). The table is marked modified, its network mirrors refreshed and `redessiner` run.
// True when referees were cleared.
bool raz_arbitres(const std::function<void()>& redessiner);

// The smaller services of the tables unit.
// The member of the team (its member list) who fences at that position (from 1) of the relay
// string: "R" or "M" the substitute (index k), "F" index k + 1, a digit d index (d - 1) mod k,
// with k = 4 for mixed teams and 3 otherwise; nothing for mixed-weapon teams, a string shorter
// than the position or a character of no meaning.
Alo* tireur_du_relais(Alo* membres, int position, const std::string& relais);
// The help window lists the active tables: the name on 8 characters, then the display name.
void texte_tableaux_actifs();

}  // namespace valdore
