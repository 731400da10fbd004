// The choice of the match sheets printed in one batch: the tables offered (in progress, or
// every table with a state), the bouts a table offers by kind (waiting for their sheet, in
// progress, printable, all), the check of a typed range of match codes, the ordering of the
// chosen codes and their grouping into pages, and what is written into the match-sheet
// model. The dialog of documents/windows/match_sheet_window drives these steps; everything
// here reads the tables engine and writes only the model it is given (and, at the end, the
// fencers' match-sheet columns).
//
// Codes are handled in lower case (as their symbols are); the dialog shows them in capitals.
#pragma once

#include "lang/values.h"

#include <string>
#include <vector>

namespace valdore {

// The kinds of bouts offered.
enum class SorteFeuilles { a_imprimer = 0, en_cours = 1, imprimables = 2, tous = 3 };
// The order criteria, in the order of the dialog's choices.
extern const char* const CRITERES_FEUILLES[4];

// The codes of the table's bouts waiting for their sheet (the competition's matches_a_imp).
std::vector<std::string> matchs_a_imprimer_tableau(Alo* tableau);

// The tables offered: for each series in grid order the tables of its LesTableaux that are
// active, only those in progress (en_cours) or every one that has a state.
std::vector<Alo*> tableaux_feuilles(bool en_cours_seuls);
// The item of a table: "(", its name, ") ", its display name, " (", its translated state, ")".
std::string libelle_tableau_feuilles(Alo* tableau);
// The item selected at first: the first in-progress table with waiting codes, else the first
// in-progress table, else the first; -1 for no item.
int tableau_feuilles_initial(const std::vector<Alo*>& tableaux);

// The codes a table offers for the kind.
std::vector<std::string> codes_offerts(Alo* tableau, SorteFeuilles sorte);
// The first memo line: the display name, ", " and the count in the kind's words.
std::string ligne_compte_offerts(Alo* tableau, SorteFeuilles sorte, int nombre);

// The typed range: valid when there are offered codes, the first offered code and both typed
// codes (trimmed, case ignored) name the same table, both are offered and the last does not
// come before the first. nombre: the codes from the first to the last.
bool bornes_valides(const std::vector<std::string>& offerts, const std::string& de,
                    const std::string& a, int& nombre);
// The offered codes from de to a (inclusive; empty when the range is not valid).
std::vector<std::string> codes_entre(const std::vector<std::string>& offerts, const std::string& de,
                                     const std::string& a);
// Adds the codes not yet in the list at its end.
void ajouter_codes(std::vector<std::string>& liste, const std::vector<std::string>& codes);

// Sorted by the criterion (numero, piste, arbitre, heure) with the match order of the tables.
void trier_codes_feuilles(std::vector<std::string>& codes, const std::string& critere);
// Whether the bout of code2 starts a new group after that of code1 (page break on change).
bool change_de_groupe(const std::string& critere, const std::string& code1,
                      const std::string& code2);
// les_entites_a_imp for the page-break choice: 0 one list per code, 1 a list per group on
// change of the criterion, 2 the flat list. A new list of symbols.
Alo* grouper_feuilles(const std::vector<std::string>& codes, const std::string& critere, int saut);

// The chosen codes written into the model (sorted and grouped; ordre, critereSaut), then the
// fencers' match-sheet columns adjusted (signature after grille_match, no titre1 after the
// first place).
void ecrire_choix_feuilles(Alo* modele, std::vector<std::string> codes, int ordre, int saut);

// The page-break choice selected for an order: "page full" for numero, else "on change".
inline int saut_par_defaut(int ordre) { return ordre == 0 ? 2 : 1; }
// The order of a model's ordre: numero 0, arbitre 2, heure 3, anything else 1 (piste).
int ordre_du_modele(Alo* modele);

}  // namespace valdore
