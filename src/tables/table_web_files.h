// The pages of the tables and the files the tables window reads or writes for other systems:
//
// - the web files of tables: the rows of Fichier_web (fichier, depuis, jusqua, rang) say
//   which runs of tables go into which page; the pages are written as XHTML into the web
//   folder and handed to the publisher (faire_fichiers_web_tableaux), or written locally;
//   the page file name of a row must be a plain name (no folder separator, no ".."),
//   otherwise the row is invalid;
// - the pistes-and-times file ("tableau a64" then one line "time|piste|..." per match)
//   read into the times and pistes of a table's matches;
// - the fencers list of one table for the Kabcom system (".lst", CR LF, seven fields
//   separated by "|"): a "|" or a line end inside a name is written as a blank.
//
// A file that cannot be read or written is reported to the user with its path and the
// system's reason.
#pragma once

#include "lang/values.h"
#include "pools/pool_pages.h"

#include <string>
#include <vector>

namespace valdore {

// A page file name that may become a path in the web folder: not empty, no "/" or "\",
// not "." or "..", no ".." inside, no drive colon.
bool nom_page_valide(const std::string& nom);
// The page file names to produce (all, or only those whose runs need republication); the
// invalid rows are skipped and reported on the console when publication was asked.
std::vector<std::string> descriptions_fichiers_web(bool tous);
// The page number of the table in the list of published pages: 100 x (series letter's
// position + 10) + 50 - log2(size) rounded up (A64 1144, B32 1245).
int numero_page_tableau(Alo* nom);
// Makes the pages; true when new pages were recorded in the list of published pages.
bool faire_fichiers_web_tableaux(bool publier, bool force);
// The publish-now request (EnvoiDesTableauxWeb).
void demander_publication_tableaux();

// Reads the pistes-and-times file; false (and the user told with the path and reason) when
// it cannot be read. Missing file: false without a message. A line whose time is not a time
// of day (hours 0-23, minutes and seconds 0-59: "99:99", "abc", "31/02/2026") leaves its
// match as it was, time and piste, and uses up the match all the same; the refused lines are
// shown once at the end, each with its number in the file.
bool charger_pistes_heures(const std::string& chemin);
// The chargerpistesetheures1 item: the file dialog, then the reading.
void chargerpistesetheures1Click();

// A field of the ".lst" and pistes-and-times formats: "|", CR and LF become blanks.
std::string champ_fichier_barres(const std::string& texte);
// The fencers list text of the table (two lines per match, CR LF).
std::string texte_fichier_kabcom(Alo* tableau);
// Writes it whole; false with the user told the file and the system's reason.
bool ecrire_fichier_kabcom(Alo* tableau, const std::string& chemin);
// TFicheTableaux.fichier_kabcom: the checks, the table chosen, the save dialog, the file.
void fichier_kabcom();

}  // namespace valdore
