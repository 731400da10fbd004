/*
 * Each setter works on the list attached to a grid cell, changing its elements in place, then
 * writes the text that the grid shows for it.
 */
#include "pools/windows/grid_cells.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "pools/pool_entry.h"

namespace valdore {

void fixer_cellule_grille(GrilleTexte& grille, int colonne, int rangee, Alo* symbole,
                          Alo* touches) {
  Alo* cellule = static_cast<Alo*>(grille.objet(colonne, rangee));
  if (!consp(cellule) || !consp(cdr(cellule))) return;
  set_nieme(cellule, 0, symbole);
  set_nieme(cellule, 1, touches);
  grille.fixer_cellule(colonne, rangee, texte_cellule(cellule, lettres_grille()));
}

void effacer_cellule_grille(GrilleTexte& grille, int colonne, int rangee, const std::string& cle) {
  Alo* cellule = static_cast<Alo*>(grille.objet(colonne, rangee));
  if (consp(cellule)) {
    // The test has to come before the loop, which clears the symbol it reads.
    if (car(cellule) && !cle.empty()) information(texte(cle) + "\r" + texte("efface_sym"));
    int i = 0;
    // A cell of two elements stops after two; a fourth element would keep its value.
    for (Alo* c = cellule; consp(c) && i < 3; c = cdr(c), ++i) set_nieme(cellule, i, nullptr);
  }
  grille.fixer_cellule(colonne, rangee, std::string());
}

}  // namespace valdore
