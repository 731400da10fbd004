// Column text files and context files.
//
// Column text files are lists typed in a spreadsheet and saved with ";" between the
// columns; the class's champs_export says which field each column holds (an empty element
// marks a column to ignore). A field that starts with a double quote runs to its closing
// double quote, so a ";" inside it does not split it; files without quotes split exactly at
// every ";". Each field is trimmed of blanks and double quotes at both ends.
//
// Context files are the federation's reference lists of nations, leagues, clubs and
// referees: either ";"-separated (a name ending with ".csv") with a list of field symbols in
// column order, or in fixed columns with triples (field, first position from 1, width).
#pragma once

#include "formats/imported_record.h"

#include <string>
#include <utility>
#include <vector>

namespace valdore {

// The fields of a line split at ";" outside double-quoted fields, each trimmed of blanks and
// double quotes at both ends.
std::vector<std::string> champs_colonnes(const std::string& ligne);

// The columns of the class (its champs_export): one field symbol per column, nil for an
// ignored column.
std::vector<Symbole*> colonnes_export(Alo* classe);

// Shows how the first line splits into the class's columns (at most 20) and asks whether to
// load the file.
bool confirmer_colonnes_texte(Alo* classe, const std::string& ligne1);

// The records of the data lines of a column file (`lignes` is the whole file; with
// sauter_entete the first line is a header and is skipped). The creation fields take the
// columns nom, prenom, licence, lateralite, serie, points, date_nais, equipe, club1, ligue1
// and nation1; every other column goes to the record's further fields. For the team class
// the nom column is the team text and the family name stays empty.
std::vector<FicheImportee> lire_lignes_colonnes(Alo* classe, const std::vector<std::string>& lignes,
                                                bool sauter_entete);

// One line of a context file: the fields read, in order, each with its text.
using LigneContexte = std::vector<std::pair<Symbole*, std::string>>;
// The lines of a context file that are both coded (a code, or in fixed columns any field
// other than nom) and named (a nom), in the reverse order of the file. `info_champs` is the
// class's description (symbols for ".csv", triples otherwise). A file that cannot be read
// gives nothing.
std::vector<LigneContexte> lire_lignes_contexte(const std::string& chemin, Alo* info_champs);

}  // namespace valdore
