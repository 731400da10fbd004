// The file menu of a table window: exporting the table as a column text file, importing an
// entity file into it, the model files of the web-file table, and the exchange of the two
// licence numbers of fencers and referees.
#pragma once

#include <string>

#include "lang/values.h"

namespace valdore {

class TFicheEntites;

// Export: the file asked with the save dialog, then exporter_table. Not on an auxiliary or
// display station.
void exporter1Click(TFicheEntites& t);
// Writes the table's entities, sorted along the class's ordre_alpha, as a column text file:
// a header of the columns' class names (nation1 .. nation4 "nation", ligue1 and ligue2
// "ligue", club1 and club2 "club", any other field its own name) each followed by ";", then
// one line per entity of the columns' display texts each followed by ";", CR LF. The columns
// are the class's champs_export; with rang among them each competitor carries its general
// rank while the file is written. False (with the error told) when it cannot be written.
bool exporter_table(TFicheEntites& t, const std::string& chemin);
// Import: an entity file chosen in the base folder goes to the import of the class.
void importer2Click(TFicheEntites& t);
// The web-file table's models: the table written as a table file into the folder
// "tableaux_web" of the second resource folder, and a model of that folder loaded in place
// of the table. Both do nothing for other tables.
void Enregmodle1Click(TFicheEntites& t);
void Chargmodle1Click(TFicheEntites& t);
// Moves the source field's value into the destination field on every row that has one,
// after the question with their count.
void echanger_licences(TFicheEntites& t, Alo* source, Alo* destination);
void LicenceFIELicence1Click(TFicheEntites& t);
void LicenceLicenceFIE1Click(TFicheEntites& t);

}  // namespace valdore
