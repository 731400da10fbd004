// The referee activity: what every referee has refereed so far, by role (referee, video
// referee, assistant), counted over the pools of the rounds and the bouts of the tables, with a
// weighted total and the shortfall mark `moins` that the assignment's criteria read.
//
// The counts are written as properties on the referee entities (poules, matches, finales,
// total, moins and one list (R V A) per activity column @poules, @t*, @t64 ... @t2, @total) and
// cleared again by marquer_arbitres(-1). Main thread only.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

struct PorteeActivite {
  std::vector<int> tours_exclus;             // rounds left out
  std::vector<std::string> tableaux_exclus;  // tables left out (names)
  // Video mode: only the bouts of the main suite from a table the user chooses down to the
  // final, no pools; the chosen table's size is written here (0 when none was chosen).
  bool video = false;
  int premier_tableau_video = 0;
};

// Sets the role counters to the value on every referee (-1 clears them) and clears the columns.
void marquer_arbitres_activite(int valeur);
// roles: 1 referee roles only raise the counters, 2 video roles only, else both. ouvert: bouts
// without a result count too and every present referee is listed. Returns, when construire, a
// new list of the referees with some activity (every present one when ouvert); else nil.
// The ratios requests_per_bout, ratio_vref_agree and ratio_decision_change are set on the
// listed referees; the global appeal counters (compteurs_appels) and the referee class's
// activity fields (champs_activ2, champs_activ2_select) follow the computation.
Alo* calculer_activite_arbitres(int roles, bool ouvert, PorteeActivite& exclus, bool construire);
Alo* calculer_activite_arbitres(int roles, bool ouvert, const PorteeActivite& exclus,
                                bool construire);
// The referees standing on an unfinished pool of the current round (pools phase) or on a bout
// with two competitors and no winner (tables phase), each once; roles 1 leaves out the video
// referees, 2 keeps only them. Nothing while the round is being composed.
std::vector<Alo*> arbitres_occupes(int roles);
// The title of an activity document: "M" bouts, "V" video, "D" the document, else both.
std::string titre_activite(const std::string& sorte);
// The legend of the activity document.
std::string legende_activite();
// The referee activity document (or its HTML page) and the video appeals document.
void document_activite(bool html);
void document_appels();
// Brings the referee class's activity field lists in line with the columns in use.
void maj_champs_activite();
// The shortfall mark of a total against the average: max(-2, min(0, total - moyenne - 5) / 10).
int marque_moins(int total, int moyenne);
// The activity columns that received a count, in their fixed order.
const std::vector<std::string>& colonnes_activite();

}  // namespace valdore
