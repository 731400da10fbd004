// Table files and the cache of table objects. Every table lives in one in-memory cache (at
// most one object per name, newest first) and in one file per table in the competition
// folder ("tableau" + NAME in upper case + ".txt", the table object in the value syntax with
// entities written as their keys), copied into the copy folder while that is in use. Only the
// main computer writes table files; auxiliary and display computers read them, again when
// their copy is old.
//
// A table file that exists but cannot be read is never replaced: the read failure is logged,
// the table stays absent from the cache so that the next access reads again, and no object
// of that name is written until a read has succeeded.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The path of a table's file in the folder.
std::string chemin_fichier_tableau(Alo* nom, const std::string& dossier);

// The table object of a name (from the cache, the file, or made empty), or nil.
Alo* get_tableau(Alo* nom);
Alo* get_tableau_si_actif(Alo* nom);
Alo* get_tableau_via_cache(Alo* nom, int age_max, const std::string& appelant);
Alo* get_tableau_via_cache_suite(Alo* nom, int age_max, const std::string& appelant, bool& cree);

Alo* tableau_en_cache(Alo* nom);
// Puts the table at the head of the cache, replacing a cached table of the same name.
void mettre_tableau_en_cache(Alo* tableau);
void oter_tableau_du_cache(Alo* nom);
// The cached tables, newest first.
const std::vector<Alo*>& cache_tableaux();
// Frees every cached table.
void vider_objets_tableaux();

// The table object read from its file (count 0, keys resolved), or nil; `illisible` tells
// that the file exists but could not be read.
Alo* lire_fichier_tableau(Alo* nom, bool relire, bool reessayer, bool& illisible);
Alo* lire_fichier_tableau(Alo* nom, bool relire, bool reessayer);
// True when the last read of that table's existing file failed (it is then never written).
bool tableau_illisible(Alo* nom);
// Reads every active table at opening. A table file that exists and cannot be read (or is
// not a regular file) is refused by name (competition/competition_files.h); a missing one
// once the tables have begun too. False when one of those failed.
bool relire_tous_tableaux();
void creer_tous_matchs_gen_tableaux();

// Marks a table (object, name or description) modified. The caller's name tells what
// changed: only a change of a result or of a competitor (change_de_resultat) puts a finished
// competition back into its tables; any other mark only has the table saved and published.
void tableau_modifie(Alo* tableau, const std::string& appelant = std::string());
// Whether the caller name of tableau_modifie stands for a change of a result or of a
// competitor of the table (a bout stored, a propagation, a received result, a placement, a
// table emptied or filled).
bool change_de_resultat(const std::string& appelant);
// Writes the modified tables; true when nothing is left unsaved.
bool sauver_tableaux_modifies();
bool sauver_tous_tableaux_dans(const std::string& dossier);

// Whether a file name is a table file: longer than 10 characters, "tableau" + name + a digit
// + ".txt" with no other dot, case ignored.
bool est_fichier_tableau(const std::string& nom);
// Removes every table file of the folder as a part of the folder's next save
// (supprimer_avec_ensemble of base/file_set.h); the number of files removed.
int supprimer_fichiers_tableaux(const std::string& dossier);

}  // namespace valdore
