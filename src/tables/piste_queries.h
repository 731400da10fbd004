// The questions the pistes, the referee assignment and the piste status panel ask of the
// tables: the day summary (current day, tables without hours per day), the next table match
// of a piste and the matches in progress on it, the reply for a piste without a next match,
// the tables offered for a day and an hour, the table before a table and who can still reach
// a slot of a bracket. Every answer is computed from the tables as they stand.
//
// Days are the tables' real day indexes (jour, 0 for the first day): a table of the fourth
// day is offered on the fourth day. Only the three texts of tables without hours put the
// days from the third on together.
#pragma once

#include "lang/values.h"

#include <array>
#include <string>
#include <vector>

namespace valdore {

struct JourTableaux {
  int jour_courant = 100;  // smallest day of a table with a match to fence with an hour; 100: none
  int dernier_jour = 0;    // the largest day met
  // The display names of the tables with a match to fence without hour, per day (the third
  // for the third day and later), separated by CR.
  std::array<std::string, 3> tables_sans_heure_par_jour;
};
// Computes the day summary over the active tables and keeps it for the run.
const JourTableaux& calculer_jour_courant();
// The last summary computed.
const JourTableaux& jour_tableaux();

// A match to fence: neither place is the bye (an empty place counts) and no winner.
bool match_a_tirer(Alo* liste);

// The next table match of the piste (names compared trimmed and without case): among the
// tables in progress of the current day, the match to fence with the earliest hour (equal
// hours keep the first met; without hours the last met). On an auxiliary station a match
// whose result waits for acknowledgement is left out. piste_utilisee tells whether some
// match of those tables is on the piste. False when there is none (outputs cleared).
bool prochain_match_piste(const std::string& piste, Alo*& nom_tableau, Alo*& match,
                          bool& piste_utilisee, int& numero);
// The matches in progress on the piste (two real competitors, no winner), each given
// numero and nomtab; a new list of borrowed match objects.
Alo* matchs_en_cours_piste(const std::string& piste);
// "|voicimatchsuivanttableau|" piste "|||" then no_match_this_piste "|" (piste used) or
// no_tableau_this_piste, a final "." and "|" removed, and " (" label ")|".
std::string texte_match_suivant_piste(const std::string& piste, bool piste_utilisee);
// The earliest heure of the table's matches; nil when none or no table.
Alo* heure_debut_tableau(Alo* nom);
// The tables for the referee assignment and the table menu, in the formula's order of
// series and tables, never inactive or finished ones: with an hour, those starting then on
// that day (-1 any day), without referees when asked; without an hour, from the first table
// in progress of a series that table and the two after it (by levels: the levels' count),
// from a losers' table fed by a table in progress that table and the next; with hours
// only, tables with some match having an hour.
std::vector<Alo*> tableaux_par_jour(bool avec_heures, bool sans_arbitres, int jour, Alo* heure);
// The table before it in its series; nil for the first.
Alo* tableau_precedent(Alo* nom);
// The values for the key (nil: the affiliation list) of whoever can still reach slot s of
// match m (from 0) of the table: the occupant, or for an empty slot the union over match
// 2m + s of the table before; nil for the bye. A new list.
Alo* tireurs_possibles(Alo* nom, Alo* cle, int m, int slot);

}  // namespace valdore
