// The data of a string grid, without a window: rows and columns of texts, the first rows and
// columns fixed (headings), an object attached to each cell and to each row, column widths,
// a current cell and a selected range, and the batching of change notifications. Code of the
// model keeps a table's rows in one of these; a grid control (platform/string_grid.h) shows
// it, its own or another's, and adds the user's side (handlers, keyboard focus, enabling).
//
// Texts are held column by column in flat vectors, with no object per cell, so that a table
// of 10,000 rows stays cheap; cell and row objects take room only once one is set. Observers
// are told of each change as a grid control is (contenu, cellule, structure, selection,
// largeurs, apparence); changes made between debut_maj() and fin_maj() are told once, at the
// end.
//
// Coordinates are (column, row) as the desktop toolkit has them, both from 0, fixed ones
// included. Reading outside the grid gives an empty text or no object; writing outside it
// raises std::out_of_range.
#pragma once

#include "platform/observable.h"

#include <string>
#include <vector>

namespace valdore {

// A range of cells, bounds included.
struct PlageGrille {
  int gauche = 0, haut = 0, droite = 0, bas = 0;
  bool contient(int col, int ligne) const {
    return col >= gauche && col <= droite && ligne >= haut && ligne <= bas;
  }
  bool operator==(const PlageGrille&) const = default;
};

class DonneesGrille : public Observable {
 public:
  // The name shows in the messages of the errors raised (the grid's name).
  explicit DonneesGrille(std::string nom);

  const std::string& nom() const { return nom_; }

  int nb_lignes() const { return nb_lignes_; }
  int nb_colonnes() const { return static_cast<int>(colonnes_.size()); }
  // New rows and columns are empty; fixed counts are reduced so that they stay within.
  void fixer_nb_lignes(int n);
  void fixer_nb_colonnes(int n);
  int lignes_fixes() const { return lignes_fixes_; }
  int colonnes_fixes() const { return colonnes_fixes_; }
  void fixer_lignes_fixes(int n);
  void fixer_colonnes_fixes(int n);

  const std::string& cellule(int col, int ligne) const;
  void fixer_cellule(int col, int ligne, const std::string& texte);
  std::vector<std::string> ligne(int ligne) const;
  // Sets the first cells of a row from the texts (extra texts are ignored).
  void fixer_ligne(int ligne, const std::vector<std::string>& textes);
  void vider_ligne(int ligne);  // texts and objects of the row
  void vider();                 // every text and object; counts stay

  void* objet(int col, int ligne) const;
  void fixer_objet(int col, int ligne, void* objet);
  void* objet_ligne(int ligne) const;
  void fixer_objet_ligne(int ligne, void* objet);
  // First row (from the first non-fixed one) whose row object is that object, or -1.
  int ligne_de_objet(const void* objet) const;

  // Row moves carry texts, cell objects and row objects.
  void inserer_ligne(int index);  // an empty row at index (0..nb_lignes)
  void supprimer_ligne(int index);
  void deplacer_ligne(int de, int vers);
  void echanger_lignes(int a, int b);
  // Rows premiere .. premiere + ordre.size() - 1 are rearranged: the row at premiere + i
  // becomes the former row premiere + ordre[i]. ordre must be a permutation of 0..n-1.
  void ordonner_lignes(int premiere, const std::vector<int>& ordre);

  // Moves a column (texts, cell objects and width) to another index, the columns between
  // shifting by one.
  void deplacer_colonne(int de, int vers);

  int largeur_colonne(int col) const;
  void fixer_largeur_colonne(int col, int largeur);
  int largeur_colonne_defaut() const { return largeur_defaut_; }
  void fixer_largeur_colonne_defaut(int l);  // also resets every column to it
  int hauteur_ligne() const { return hauteur_ligne_; }
  void fixer_hauteur_ligne(int h);

  // Current cell and selected range.
  int colonne() const { return colonne_; }
  int ligne() const { return ligne_; }
  const PlageGrille& selection() const { return selection_; }
  // Selection of one cell; clamped to the non-fixed cells.
  void selectionner(int col, int ligne);
  // Selection of a range; the current cell stays when it lies in it.
  void fixer_selection(const PlageGrille& p);

  // Options: the whole row is selected; ranges can be selected; cells can be edited.
  bool selection_ligne() const { return selection_ligne_; }
  void fixer_selection_ligne(bool s);
  bool selection_plage() const { return selection_plage_; }
  void fixer_selection_plage(bool s);
  bool edition() const { return edition_; }
  void fixer_edition(bool e);

  void debut_maj() { ++maj_; }
  void fin_maj();

 private:
  void verifier(int col, int ligne) const;
  void borner_selection(bool garder_plage);
  void ajuster_selection();
  void signaler_structure();
  void signaler_contenu(int col, int ligne);
  template <class F>
  void pour_chaque_vecteur_de_ligne(F f);

  std::string nom_;
  std::vector<std::vector<std::string>> colonnes_;
  std::vector<std::vector<void*>> objets_;  // per column; empty until an object is set
  std::vector<void*> objets_lignes_;        // empty until a row object is set
  std::vector<int> largeurs_;
  int nb_lignes_ = 0;
  int lignes_fixes_ = 1, colonnes_fixes_ = 1;
  int largeur_defaut_ = 64, hauteur_ligne_ = 24;
  int colonne_ = 1, ligne_ = 1;
  PlageGrille selection_{1, 1, 1, 1};
  bool selection_ligne_ = false, selection_plage_ = false, edition_ = false;
  int maj_ = 0;
  bool structure_en_attente_ = false, contenu_en_attente_ = false;
};

}  // namespace valdore
