// Rank lists for export, and the small files of outside systems built on them.
//
// The current ranking list: the competitors still in the competition at the current phase,
// ranked (used by the rank lists, the timing-system files and the extraction). The three
// rank lists, written as FFF files: every fencer with its series, the competitors still in
// the competition with their ranks, the general ranking with ranks (renumbered on request).
//
// The television file and the timing-system start lists (Swiss Timing MTS600), and the
// nations' short screen names of "Nations.csv". Fields of those files are separated by ";"
// and "|": a separator or a line break inside a value is written as a blank, so that no
// field ever shifts. Every file is written whole through the safe write; a failure is
// reported and leaves no file.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// ---- rank lists ----

// The competitors still in the competition at the current phase, each with `rang` and
// `groupe` = qualifie, in ranking order (a new list; free its cells). Empty when the phase
// has no such ranking.
Alo* liste_classement_courant();
// The FFF text of a rank list of that kind (0 every fencer with its series, 1 the current
// list with ranks, 2 the general ranking with ranks), ranks from `premier` to `dernier`
// (9999: no limit) renumbered by `decalage`; the number of competitors in `nombre`. Empty
// (nombre 0) for an empty list. The rank marks are cleared afterwards.
std::string texte_liste_rangs(int sorte, int premier, int dernier, int decalage, int& nombre);
// The command: the list, for kind 2 the ranks and the new first rank asked, the save dialog
// in the competition folder, the safe write. A warning "liste_vide" for an empty list.
void exporter_liste_rangs(int sorte);

// ---- nation names ----

// The nation lines of "Nations.csv" in the second resource folder (read once per run;
// an empty result is read again next time). The folder is a setting of start-up.
void fixer_fichier_nations(const std::string& chemin);
const std::vector<std::string>& lignes_nations();
void oublier_lignes_nations();
// The short screen name of a nation code (18 characters at most), empty when unknown.
std::string nom_tv_pays(const std::string& code);

// ---- television and timing-system files ----

// A field value with the separator, CR and LF turned into blanks.
std::string champ_sans_separateur(const std::string& valeur, char separateur);
// The television file's lines (with the header when `creer`), one per fencer in the table's
// row order; empty when there are no nation lines.
std::string texte_fichier_television(bool creer);
// Creates, or appends to, the television file at that path; false (and a message) on failure.
bool ecrire_fichier_television(const std::string& chemin, bool creer);
// The commands "Créer un fichier télévision" and "Ajouter à un fichier télévision".
void creer_fichier_television();
void completer_fichier_television();
// The timing-system files: for an individual event one file (suffix ""), for a team event
// "-Info", "-STD" and "-Tir"; each the suffix and its text.
std::vector<std::pair<std::string, std::string>> textes_chronometrage();
// The name of a team file: the suffix inserted before the extension.
std::string nom_fichier_chronometrage(const std::string& chemin, const std::string& suffixe);
// The command "Fichier Swiss Timing MTS600".
void fichier_chronometrage();

}  // namespace valdore
