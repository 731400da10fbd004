// Entry into a round of pools: who enters round N and in which order. Round 1 takes the
// present entities ranked by their series or points; a later round the entities qualified
// by the previous round (after new entrants, with progressive entry). Entities with an
// abandon, exclusion or forfeit status are left out with a warning; the user may set aside
// exempted entities, who skip the round. The result is the entry ranking of the round:
// rows (status, rank, entity), status q entering or x exempted.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

// Settles the cut of the exempted: given the rows and the cut E, gives the first E their
// status x (ties across the cut settled there) and sorts the rows by status, rank and name;
// false when the user cancelled. The barrage of the qualification cut installs its own;
// until then the rows ranked within the cut are exempted.
using BarrageExemptes = std::function<bool(Alo*& lignes, int coupe)>;
void installer_barrage_exemptes(BarrageExemptes barrage);
bool exempter_par_rang(Alo*& lignes, int coupe);

// The entry rows of round N (a new list), the entity lists checked first, with the round's
// entites_depart, entites_exemptees and entites_dans_poules set; ok false when the user cancelled.
Alo* entrants_du_tour(int tour, bool& ok);
// In a team competition, whether the teams' series (or points) must first be computed from
// their fencers: for points when the competition asks for it; for series when some team's
// series is not a number, when none has one, when fewer than half have one, or when the
// competition asks for it.
bool calcul_equipes_necessaire(bool points);
// The rows of the entities entering from the entity table (first round, or the new
// entrants of a later round with progressive entry); a new list.
Alo* calcul_clasmt_origine(bool premier_tour, bool& ok);
// The qualified rows of an earlier ranking that may enter, as new rows (status x read as q,
// other statuses dropped; withdrawn entities left out unless an abandon is accepted),
// ranked after the offset and compacted when some were left out.
Alo* appliquer_statuts_qualifies(Alo* lignes, bool accepter_abandon, int decalage, bool rapport);
// Checks of the entity lists before a round is entered: with fie and xml_2019, entities
// without identifier (given one from their key) or sharing one; with fie, the same with
// licences (not for teams); always, nations that are not a 3-letter code. True when nothing
// was found, or when the user goes on; with strict and missing identifiers in the XML 2019
// exchange, false after a warning.
bool verifier_tireurs_fie(bool fie, bool xml_2019, bool strict);
// xml_fie_2019: the settings text received from the web service holds "xml_fie_2019=1" (the
// official-rules exchange in its 2019 layout).
bool xml_fie_2019();
// The information that the entity enters despite its status; its status becomes normal.
void message_statut_a_pour(Alo* entite);
// The entities left out: their lines in the help window, and a warning with their count.
void message_statut_non_pris(int nombre, const std::string& texte, bool remplacer);

}  // namespace valdore
