// The cells of a pool's entry grid: each grid cell holds its pool cell (a list of symbol,
// touches ...), whose symbol and touches the setters write and whose text the grid shows.
#pragma once

#include "lang/values.h"
#include "platform/string_grid.h"

#include <string>

namespace valdore {

// The entry letters and the display text of a cell are those of the entry's typing
// (pools/pool_entry.h: lettres_grille, texte_cellule).
// Writes the symbol and the touches into the cell object that the grid cell holds (a list
// of at least two elements; nothing when the grid cell holds none) and shows its text.
void fixer_cellule_grille(GrilleTexte& grille, int colonne, int rangee, Alo* symbole, Alo* touches);
// Empties the cell object of the grid cell (symbol, touches and a third element when there
// is one) and its text; when the cell had a symbol and a text key is given, first shows the
// information texte(key) + line break + texte("efface_sym").
void effacer_cellule_grille(GrilleTexte& grille, int colonne, int rangee, const std::string& cle);

}  // namespace valdore
