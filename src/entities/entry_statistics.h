// Two reports on the competitors' table: the entry statistics (how many competitors are
// present, among the first 32 of the ranking, and from each continent), opened as a document
// of the document window, and the report of the competitors out of combat (abandonment,
// forfeit, exclusion) with their result code, where it happened, what it means for their
// rank and any disagreement between the stored status and the one recorded where it was
// entered, shown in the help window.
//
// installer_statistiques_sorties() gives the reminder of exceptional exits
// (competition/action_history.h) its two entries: whether a competitor has left, and the
// showing of the report; start-up calls it.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;

// The message of the key with one argument: the plural of "participant" in an individual
// event, of "equipe" in a team event.
std::string texte_participants(const std::string& cle);
// The lines of the entry statistics of the table (present entities only): total, among the
// first 32, an empty line, then one line per continent that has any (AFR, AMN, AMS, ASI, EUR,
// OCE).
std::vector<std::string> lignes_statistiques_engages(TFicheEntites& t);
// The whole command: nations completed from the context, the document version managed in
// the official-rules mode, and the document opened (document code FE_FIE_0016 in that mode).
void statistiques_engages();

// "ABANDON (DNF)", "ABANDON (MED)", "FORFAIT (DNS)", "EXCLUSION (EXC)": the status's text in
// capitals and its code; only the text for another status.
std::string texte_statut_sortie(Alo* statut, bool medical);
// " : " and "sans_rang" (finished) or "sans_rang_en_fin", capital first letter.
std::string texte_sans_rang(bool termine);
// The report's text over the rows of the table.
std::string rapport_statuts(TFicheEntites& t);
// The report shown in the help window.
void verifier_statuts(TFicheEntites& t);

// Installs the reminder's two entries (services_sorties_except).
void installer_statistiques_sorties();

}  // namespace valdore
