// A string grid: the control that shows the data of a grid (platform/grid_data.h) and lets
// the user act on it: handlers for selection, click, double click, editing and keys, and the
// keyboard focus of its form (the grid takes it as an edit box does).
//
// The grid shows its own data, or another's given by afficher (a table of the model keeps its
// rows without a window, and its window's grid shows them): every reading and writing below
// goes to the data shown, and the grid tells its observers (the binding) what changed in it,
// whoever changed it.
#pragma once

#include "platform/control.h"
#include "platform/focus.h"
#include "platform/grid_data.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// The key codes of sur_touche_bas.
namespace touches_grille {
constexpr int suppr = 46;
}  // namespace touches_grille

class GrilleTexte : public Controle, public Focalisable, private Observateur {
 public:
  explicit GrilleTexte(std::string nom);
  ~GrilleTexte() override;

  // The data shown: the grid's own until afficher gives another (not owned; the grid goes
  // back to its own data when that one is destroyed). Showing new data tells the binding
  // that everything changed.
  DonneesGrille& donnees() { return *d_; }
  const DonneesGrille& donnees() const { return *d_; }
  void afficher(DonneesGrille& d);

  // Keyboard focus within its form (platform/focus.h): the keys typed go to the grid.
  void prendre_focus() { donner_focus(*this); }
  bool a_le_focus() { return focus_de(fiche()) == this; }
  void perdre_focus() { retirer_focus(*this); }
  Fiche* fiche_focus() override { return fiche(); }

  int nb_lignes() const { return d_->nb_lignes(); }
  int nb_colonnes() const { return d_->nb_colonnes(); }
  // New rows and columns are empty; fixed counts are reduced so that they stay within.
  void fixer_nb_lignes(int n) { d_->fixer_nb_lignes(n); }
  void fixer_nb_colonnes(int n) { d_->fixer_nb_colonnes(n); }
  int lignes_fixes() const { return d_->lignes_fixes(); }
  int colonnes_fixes() const { return d_->colonnes_fixes(); }
  void fixer_lignes_fixes(int n) { d_->fixer_lignes_fixes(n); }
  void fixer_colonnes_fixes(int n) { d_->fixer_colonnes_fixes(n); }

  const std::string& cellule(int col, int ligne) const { return d_->cellule(col, ligne); }
  void fixer_cellule(int col, int ligne, const std::string& texte) {
    d_->fixer_cellule(col, ligne, texte);
  }
  std::vector<std::string> ligne(int ligne) const { return d_->ligne(ligne); }
  // Sets the first cells of a row from the texts (extra texts are ignored).
  void fixer_ligne(int ligne, const std::vector<std::string>& textes) {
    d_->fixer_ligne(ligne, textes);
  }
  void vider_ligne(int ligne) { d_->vider_ligne(ligne); }  // texts and objects of the row
  void vider() { d_->vider(); }                            // every text and object; counts stay

  void* objet(int col, int ligne) const { return d_->objet(col, ligne); }
  void fixer_objet(int col, int ligne, void* objet) { d_->fixer_objet(col, ligne, objet); }
  void* objet_ligne(int ligne) const { return d_->objet_ligne(ligne); }
  void fixer_objet_ligne(int ligne, void* objet) { d_->fixer_objet_ligne(ligne, objet); }
  // First row (from the first non-fixed one) whose row object is that object, or -1.
  int ligne_de_objet(const void* objet) const { return d_->ligne_de_objet(objet); }

  // Row moves carry texts, cell objects and row objects.
  void inserer_ligne(int index) { d_->inserer_ligne(index); }  // an empty row (0..nb_lignes)
  void supprimer_ligne(int index) { d_->supprimer_ligne(index); }
  void deplacer_ligne(int de, int vers) { d_->deplacer_ligne(de, vers); }
  void echanger_lignes(int a, int b) { d_->echanger_lignes(a, b); }
  // Rows premiere .. premiere + ordre.size() - 1 are rearranged: the row at premiere + i
  // becomes the former row premiere + ordre[i]. ordre must be a permutation of 0..n-1.
  void ordonner_lignes(int premiere, const std::vector<int>& ordre) {
    d_->ordonner_lignes(premiere, ordre);
  }

  // Moves a column (texts, cell objects and width) to another index, the columns between
  // shifting by one.
  void deplacer_colonne(int de, int vers) { d_->deplacer_colonne(de, vers); }

  int largeur_colonne(int col) const { return d_->largeur_colonne(col); }
  void fixer_largeur_colonne(int col, int largeur) { d_->fixer_largeur_colonne(col, largeur); }
  int largeur_colonne_defaut() const { return d_->largeur_colonne_defaut(); }
  // Also resets every column to it.
  void fixer_largeur_colonne_defaut(int l) { d_->fixer_largeur_colonne_defaut(l); }
  int hauteur_ligne() const { return d_->hauteur_ligne(); }
  void fixer_hauteur_ligne(int h) { d_->fixer_hauteur_ligne(h); }

  // Current cell and selected range.
  int colonne() const { return d_->colonne(); }
  int ligne() const { return d_->ligne(); }
  const PlageGrille& selection() const { return d_->selection(); }
  // Programmatic selection of one cell (no handler runs); clamped to the non-fixed cells.
  void selectionner(int col, int ligne) { d_->selectionner(col, ligne); }
  // Programmatic selection of a range; the current cell stays when it lies in it.
  void fixer_selection(const PlageGrille& p) { d_->fixer_selection(p); }

  // Options: the whole row is selected; ranges can be selected; cells can be edited.
  bool selection_ligne() const { return d_->selection_ligne(); }
  void fixer_selection_ligne(bool s) { d_->fixer_selection_ligne(s); }
  bool selection_plage() const { return d_->selection_plage(); }
  void fixer_selection_plage(bool s) { d_->fixer_selection_plage(s); }
  bool edition() const { return d_->edition(); }
  void fixer_edition(bool e) { d_->fixer_edition(e); }

  // Handlers. sur_selection may refuse the move by answering false.
  std::function<bool(int col, int ligne)> sur_selection;
  std::function<void()> sur_clic;
  std::function<void()> sur_double_clic;
  std::function<void(int col, int ligne, const std::string& texte)> sur_edition;
  // The user dragged a column to another place; the user changed a column's width.
  std::function<void(int de, int vers)> sur_colonne_deplacee;
  std::function<void(int col)> sur_largeur_colonne;
  // A character key typed in the grid (a code-page character, 8 for Backspace, 13 for Enter), and a
  // key pressed that gives no character (touches_grille::suppr for Delete). The grid gives no
  // meaning of its own to either.
  std::function<void(char touche)> sur_touche;
  std::function<void(int code)> sur_touche_bas;

  // What the binding calls on the user's actions.
  bool selectionner_par_utilisateur(int col, int ligne);
  void etendre_selection_par_utilisateur(const PlageGrille& p);
  void cliquer_par_utilisateur();
  void double_cliquer_par_utilisateur();
  void editer_par_utilisateur(int col, int ligne, const std::string& texte);
  void fixer_largeur_colonne_par_utilisateur(int col, int largeur);
  void deplacer_colonne_par_utilisateur(int de, int vers);
  // Keys typed while the grid has the keyboard: nothing when disabled.
  void taper_par_utilisateur(char touche);
  void touche_bas_par_utilisateur(int code);

  void debut_maj() { d_->debut_maj(); }
  void fin_maj() { d_->fin_maj(); }

 protected:
  void focus_perdu() override { signaler(Aspect::selection); }
  void focus_recu() override { signaler(Aspect::selection); }

 private:
  void changement(Observable& source, const Changement& ch) override;

  DonneesGrille propres_;
  DonneesGrille* d_ = &propres_;
};

}  // namespace valdore
