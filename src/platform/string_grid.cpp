/*
 * Connects a grid control to the data it shows and turns user actions into data changes and
 * handler calls. The grid observes its own data for its whole life, and other data only while d_
 * points to it; changement() passes on what comes from the data shown and drops the rest. User
 * actions are checked against the grid's state or bounds before they reach the data or a handler.
 */
#include "platform/string_grid.h"

#include <utility>

namespace valdore {

// The base class is initialised first, so it copies the name before propres_ takes it by move.
GrilleTexte::GrilleTexte(std::string nom) : Controle(nom), propres_(std::move(nom)) {
  fixer_taille(320, 120);
  propres_.ajouter_observateur(this);
}

GrilleTexte::~GrilleTexte() {
  // propres_ is destroyed after this body, so the grid stops observing while it is still whole.
  if (d_ != &propres_) d_->retirer_observateur(this);
  propres_.retirer_observateur(this);
}

void GrilleTexte::afficher(DonneesGrille& d) {
  if (&d == d_) return;
  // The grid's own data is never detached here, so going back to it needs no new registration.
  if (d_ != &propres_) d_->retirer_observateur(this);
  d_ = &d;
  if (d_ != &propres_) d_->ajouter_observateur(this);
  signaler(Aspect::structure);
  signaler(Aspect::selection);
}

void GrilleTexte::changement(Observable& source, const Changement& ch) {
  if (&source != d_) return;
  if (ch.aspect == Aspect::destruction) {
    // The data shown goes: the grid shows its own again.
    d_ = &propres_;
    signaler(Aspect::structure);
    return;
  }
  signaler(ch);
}

bool GrilleTexte::selectionner_par_utilisateur(int col, int ligne) {
  if (!actif()) return false;
  // Fixed cells cannot be selected: with 1 fixed column out of 4, columns 1 to 3 pass and 0 is
  // refused.
  if (col < colonnes_fixes() || col >= nb_colonnes() || ligne < lignes_fixes() ||
      ligne >= nb_lignes())
    return false;
  if (sur_selection && !sur_selection(col, ligne)) {
    signaler(Aspect::selection);  // the binding puts the selection back
    return false;
  }
  selectionner(col, ligne);
  return true;
}

void GrilleTexte::etendre_selection_par_utilisateur(const PlageGrille& p) {
  if (!actif() || !selection_plage()) return;
  fixer_selection(p);
}

void GrilleTexte::cliquer_par_utilisateur() {
  if (actif() && sur_clic) sur_clic();
}

void GrilleTexte::double_cliquer_par_utilisateur() {
  if (actif() && sur_double_clic) sur_double_clic();
}

void GrilleTexte::taper_par_utilisateur(char touche) {
  if (actif() && sur_touche) sur_touche(touche);
}

void GrilleTexte::touche_bas_par_utilisateur(int code) {
  if (actif() && sur_touche_bas) sur_touche_bas(code);
}

void GrilleTexte::editer_par_utilisateur(int col, int ligne, const std::string& texte) {
  if (!actif() || !edition()) return;
  if (col < colonnes_fixes() || col >= nb_colonnes() || ligne < lignes_fixes() ||
      ligne >= nb_lignes())
    return;
  // The cell is stored before the handler runs, so sur_edition can already read the new text from
  // the grid.
  fixer_cellule(col, ligne, texte);
  if (sur_edition) sur_edition(col, ligne, texte);
}

void GrilleTexte::fixer_largeur_colonne_par_utilisateur(int col, int largeur) {
  if (col < 0 || col >= nb_colonnes()) return;
  const int avant = largeur_colonne(col);
  fixer_largeur_colonne(col, largeur);
  // The width is read back and compared, so the handler runs only if the stored width really
  // changed, whatever was asked for.
  if (largeur_colonne(col) != avant && sur_largeur_colonne) sur_largeur_colonne(col);
}

void GrilleTexte::deplacer_colonne_par_utilisateur(int de, int vers) {
  // Both ends must be existing, non-fixed columns, so a move can neither take a fixed column nor
  // drop one among them.
  if (de < colonnes_fixes() || vers < colonnes_fixes() || de >= nb_colonnes() ||
      vers >= nb_colonnes() || de == vers)
    return;
  deplacer_colonne(de, vers);
  if (sur_colonne_deplacee) sur_colonne_deplacee(de, vers);
}

}  // namespace valdore
