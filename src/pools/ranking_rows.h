// Ranking rows of the pools phase and the one comparator that orders them.
//
// A ranking row is a list of ten values: status letter, rank, entity, bouts with a result,
// victories, touches given, touches received, rank in the pool, bouts due, pool number (the
// level when the last round is fenced by levels). Rows of an entry ranking hold only the
// first three; columns beyond a row's length read as nil. Rows are shared between the lists
// that hold them: numbering a sorted copy numbers the rows of the original too.
//
// The comparator is not a strict weak order (two rows equal in every step compare true both
// ways, and a row with no bout ties every row on the ratio), so rankings are sorted only by
// trier_classement, the program's merge sort, which stays sound whatever the comparator
// answers. Victory ratios are compared exactly, by cross-multiplication in 64 bits.
//
// Status letters: x exempted, q qualified, e eliminated, a abandon, z exclusion, f forfeit;
// statuses are ordered by the position of their order letter in "XQEAFZVWCD".
#pragma once

#include "lang/values.h"

namespace valdore {

// Columns of a ranking row.
constexpr int COL_STATUT = 0;
constexpr int COL_RANG = 1;
constexpr int COL_ENTITE = 2;
constexpr int COL_TIRES = 3;
constexpr int COL_VICTOIRES = 4;
constexpr int COL_TD = 5;
constexpr int COL_TR = 6;
constexpr int COL_RANG_POULE = 7;
constexpr int COL_DUS = 8;
constexpr int COL_POULE = 9;

// The fixed order of statuses.
inline constexpr const char* ORDRE_STATUTS = "XQEAFZVWCD";

// ---- status predicates: letters, the entity status words and the groupe words ----

bool est_abandon(const Alo* statut);    // a, abandon, abandon1
bool est_forfait(const Alo* statut);    // f, forfait, forfait1
bool est_exclusion(const Alo* statut);  // z, exclusion, exclusion1
bool est_abandon_ou_forfait(const Alo* statut);
bool est_hors_combat(const Alo* statut);  // abandon, forfeit or exclusion

// statut_vers_affiche (the entry form's status letters) is in entities/entry_form.h.
// The order letter of a status: the upper-case first character of its displayed letter, a
// blank for the symbol xx, 0 for nil or an empty text.
char lettre_ordre_statut(Alo* statut);
// Position (from 1) of the order letter in "XQEAFZVWCD"; 0 when it is not there.
int position_statut(Alo* statut);
// True when status 1 stands before status 2 in the status order.
bool avant_selon_statut(Alo* statut1, Alo* statut2);

// ---- rows ----

// The integer of a column: an integer, a text of digits; 0 for nil, past the row's end and
// anything else.
int32_t colonne_entiere(Alo* ligne, int colonne);
// A new row of ten values (count 0); the caller stores or frees it.
Alo* nouvelle_ligne_classement(Alo* statut, Alo* rang, Alo* entite, int tires, int victoires,
                               int touches_donnees, int touches_recues, Alo* rang_poule, int dus,
                               int poule);

// True when row 1 stands before row 2. Option nil, the symbol rangPoule or the symbol
// SrangPoulesNiveaux; the column (3 or 8) counts the bouts of the victory ratio.
bool comparer_lignes_classement(Alo* option, Alo* ligne1, Alo* ligne2, int colonne);
// The comparator on the bouts with a result (column 3) and on the bouts due (column 8): the
// callbacks of trier_classement.
bool comparer_lignes_sur_tires(Alo* option, Alo* ligne1, Alo* ligne2);
bool comparer_lignes_sur_dus(Alo* option, Alo* ligne1, Alo* ligne2);
// True when the two rows share a rank (the ratio on column 3).
bool lignes_ex_aequo(Alo* option, Alo* ligne1, Alo* ligne2);

// Sorts the rows in place by the comparator on the column (3 or 8) with the program's merge
// sort; result the new first cell. The only sort of rankings.
Alo* trier_classement(Alo* option, Alo* lignes, int colonne);

// Writes the ranks into column 1 of a sorted list (competition ranking: 1, 2, 2, 4).
// Withdrawn rows are numbered only with avec_hors_combat, when their status is not an
// exclusion and their entity carries no_premier_tour_entier; other rows keep column 1.
void numeroter_classement(Alo* option, Alo* lignes, bool avec_hors_combat);
void numeroter_classement_complet(Alo* option, Alo* lignes);

}  // namespace valdore
