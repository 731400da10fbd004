// Changing the course of the tables: redoing a table (the first table of a series, or one
// the engine says can be constituted again, emptied with every table fed from it) and the
// simulated filling of the tables in progress (made-up results to try a formula or train;
// line-ups, relay orders and relay scores for team events).
//
// Both commands run on the main computer only and ask the user through the interaction
// port. The simulated filling fills only matches whose two places hold competitors (a real
// one or a bye); a match still waiting for a competitor is left alone.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The table itself, then everything downstream of its winners' destination, then of its
// losers' destination (table objects from the cache). A table met twice is listed once, so
// that a looping formula ends.
std::vector<Alo*> tableaux_en_aval(Alo* tableau);
// Empties the table: every match keeps its seed numbers only and loses its officials and
// bout details; exempte removed, etat vide, marked modified, its general match objects made
// again. With effacer_d_abord, who starts (d_abord) is removed too.
void vider_tableau(Alo* tableau, bool effacer_d_abord);
// vider_tableau on the table and every table downstream of it.
void vider_tableau_et_suites(Alo* tableau, bool effacer_d_abord);
// The red question (default no) naming every table downstream of the named one that is not
// empty. The answer.
bool confirmer_perte_tableaux(Alo* nom);
// A choice among the names (display names one a line) titled titre, the index preselected
// (0-based; -1 none): ok false when cancelled; the chosen index and name.
void choisir_tableau_liste(const std::string& titre, const std::vector<Alo*>& noms, int& indice,
                           bool& ok, Alo*& nom);

// Made-up results in every match of the table that has two competitors and no winner: the
// winner is competitor 0 (competitor 1 when 0 is the bye), with the table's touches (45 in
// team events, the formula's nombre_touches_tableaux otherwise); the loser a draw below them
// (36 in team events, with the line-ups, relay orders and relay scores). The table is then
// marked modified and propagated. False when the table is missing or the event is
// mixed-weapons (its line-ups are not completed here).
bool remplir_tableau_simule(Alo* nom);
// The team part of a simulated match: the line-ups of both teams, the relay orders and the
// relay score lists; nothing when a team is missing or a line-up is not known.
void remplissageEquipe(Alo* nom_tableau, Alo* match, Alo* equipe0, Alo* equipe1);
// The relay score lists of a simulated team match (5 to 45, 4 to 36), kept for the run.
Alo* scores_relais_simules();

namespace fiche_tableaux {
// The redo command: the table chosen among those that can be redone, the questions, the
// authorisation (or the history line), the backup, the tables emptied, the phase back to
// the tables, the progress run, the general ranking computed. True when a table was redone.
bool RefaireTableauClick();
// The simulated filling command: for each table in progress, the red question, then the
// filling. The number of tables filled.
int remplissageauto1Click();
}  // namespace fiche_tableaux

}  // namespace valdore
