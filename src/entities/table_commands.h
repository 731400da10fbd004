// The file menu of a table window: exporting the table as a column text file, importing an
// entity file into it, the model files of the web-file table, and the exchange of the two
// licence numbers of fencers and referees.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

class TFicheEntites;

// A column's value in the export: the field's display text with ";" and the line breaks
// turned into blanks, so that the value stays in its column and its line.
std::string texte_colonne_export(Alo* entite, Alo* champ);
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

// "supprimer toutes les équipes" (fencer table): only before the competition starts (else
// the warning "compe_commencee"), after the question "suppr_toutes_eq": every fencer's team
// cleared and the team table emptied. Both tables are stamped so that the next save writes
// them, and the keys of the deleted teams are recorded for the web database.
void supprimertouteslesquipes1Click(TFicheEntites& tireurs);

// The file name of a web page made safe: only letters, digits and "-_." kept, "tableau.htm"
// for an empty result, ".htm" appended to a name that ends neither in ".htm" nor in ".html"
// (ignoring case).
std::string nom_fichier_web_corrige(const std::string& nom);
// Every web file name of the table corrected, from the last row up (stamped and redisplayed
// when changed); then the tables check their web-file descriptions.
void verifier_noms_fichiers_web(TFicheEntites& t);
// Every `jusqua` of two characters whose second is "1" or "0" gets "2" as its second.
void corriger_jusqua(TFicheEntites& t);
// A key typed in the table's grid: A marks the selection absent and P present, in either
// case, when the window shows the matching button; nothing while the competition was opened
// as a client sending data to the web.
void touche_table(TFicheEntites& t, char touche);
// The plural name of the league class with a capital first letter.
std::string libelle_ligues();

}  // namespace valdore
