// The phases of a full competition in its competition XML file: every round of pools with
// its ranking, pools, results, referees and bouts, then every phase of direct-elimination
// tables with its ranking, series, tables, matches and, for team events, the relay bouts.
// The formula state decides which rounds and phases exist. The document around them, the
// writing rules and the status texts are those of entities/competition_xml_writer.h; the
// commands here are that writer with these phases, the ones the menus call.
//
// Reads the stored pools, rankings and tables; changes nothing but the ranking marks of the
// entities (rang, rangInitial, groupe), which the writer clears afterwards.
#pragma once

#include "entities/competition_xml_writer.h"
#include "lang/values.h"

#include <string>

namespace valdore {

// The Phases content (TourDePoules and PhaseDeTableaux elements) of the open competition.
void ecrire_phases_xml(std::string& sortie, const OptionsXml& options);
// One Poule element of a round.
void EcrirePouleXML(std::string& sortie, int tour, int numero, const OptionsXml& options);
// One PhaseDeTableaux element (phase i of p).
void EcrirePhaseTableauxXML(std::string& sortie, int nb_phases, int phase,
                            const OptionsXml& options);

// The relay bouts (Assaut elements) of a team match: from its scores, fencer lists, order
// texts and replacements. A fault ends the relays, not the file.
void EcrireAssautsXML(std::string& sortie, Alo* match, const OptionsXml& options);

// The full competition with its phases, through the save dialog (1, -1, 0 as the writer).
int ecrire_xml_competition_complete(bool etendu, bool avant_2019);
// The same to a given path, without dialog.
int ecrire_xml_competition_complete_vers(const std::string& chemin, bool etendu, bool avant_2019);

}  // namespace valdore
