// Orders of entities and the comparators built on them.
//
// An order is a flat list of pairs: a field, then `croissant` or `decroissant`, then the
// next field and its direction... A field is a field symbol or a path of keys followed from
// the entity ((nation1 nom): the nom of the entity's nation1). The data dictionary names the
// orders of each class (ordre_alpha, ordre_structure ...).
//
// Every comparator takes a parameter and two elements and answers true when the first goes
// before the second; two elements equal along the whole order answer true, so these are not
// strict weak orders: sort only with the program's merge sort (trier, core/lists.h), never
// with std::sort.
#pragma once

#include "lang/values.h"

namespace valdore {

// Along the order: a nil entity goes last; an absent value goes after a present one (for
// date, serie, licence and licence_fie an absent value goes last whatever the direction for
// date, and first in a decreasing order for the others); licences compare as lower-case
// texts byte by byte; other values by the generic order of values. Equal entities: true
// (integers given in place of entities compare as integers).
bool comparer_selon_ordre(Alo* ordre, Alo* a, Alo* b);
// comparer_selon_ordre of the first elements of two pairs.
bool comparer_car_selon_ordre(Alo* ordre, Alo* a, Alo* b);
// The piste table's order: values compared by comparer_textes_numeriques.
bool comparer_pistes(Alo* ordre, Alo* a, Alo* b);
// Display texts trimmed: an empty one goes last, numbers before names, numbers in numeric
// order, names in lower-case byte order.
bool comparer_textes_numeriques(Alo* a, Alo* b);

// Competitions ordered by the position of their field's value in the list of values (a
// value not in the list goes last), then by later date first.
bool comparer_position_puis_date(Alo* champ, Alo* valeurs, Alo* a, Alo* b);
bool comparer_arme_puis_date(Alo* valeurs, Alo* a, Alo* b);
bool comparer_sexe_puis_date(Alo* valeurs, Alo* a, Alo* b);
bool comparer_type_puis_date(Alo* valeurs, Alo* a, Alo* b);

// Lists (rank or status, value, entity): the first elements by the generic order (mode the
// symbol normal) or by the status order of the pools; then the second elements; then the
// entities' names, the first below or equal to the second.
bool comparer_triplets(Alo* mode, Alo* l1, Alo* l2);

// The named order of an installed class (nil when the class does not define it).
Alo* ordre_de_classe(Alo* classe, Alo* nom_ordre);
// Sorts the list of entities in place along the order (merge sort); result the new first
// cell.
Alo* trier_selon_ordre(Alo* ordre, Alo* entites);

// The fields in column order (a new list; the caller frees its cells): each field's
// description in the class gets nomchamp; fields without no_col get 1001, 1002 ... in list
// order (kept on the class for the rest of the run); then increasing no_col.
Alo* ordre_des_colonnes(Alo* classe, Alo* champs);

}  // namespace valdore
