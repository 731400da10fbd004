// The pool result entry grid TFsaisiePou: a square grid, one row and one column per fencer
// (or team) of a pool, in which the results are typed with the keyboard alone; the same
// window, in its second mode, records the piste, start time and referees of each pool.
//
// Keys in the grid (every key consumed, nothing on the diagonal; N the pool bout's touch
// count): Backspace and Delete clear the cell, Space clears it and moves on; the victory
// letter sets (v, N) and moves on; the abandon, exclusion and forfeit letters open the status
// dialog and withdraw the row's fencer; the defeat letter sets (d, 0); W sets (w, 0), a
// victory whose score follows; digits accumulate a score capped at N, and the cell moves on
// once the score has as many digits as N. The unshifted digit row of a French keyboard
// stands for the digits (pools/pool_entry.h). Setting a cell updates its symmetric cell so
// that a victory always faces a defeat; leaving a pair where a victory has fewer touches
// than its defeat clears the other cell.
//
// The window holds the pool's own cells: typing changes the pool in memory at once; storing
// (OK, Enter, closing with a preset pool) marks it for saving, recomputes it and notes it on
// the pools board. A loaded pool gives the keyboard to the grid (results) or to the start
// time (pistes and referees). A complete pool that is locked is refused (on the main
// computer the user may unlock it).
//
// One instance for the run. The model opens it through ouvrir_saisie_poule
// (pools/pool_entry.h) once start-up has called installer_fenetre_saisie_poule().
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"
#include "pools/pool_entry.h"
#include "ui/typed_edit_fields.h"

#include <memory>
#include <string>

namespace valdore {

class TFsaisiePou : public Fiche {
 public:
  TFsaisiePou();
  ~TFsaisiePou() override;

  Panneau PanelHaut{"PanelHaut"}, PanelBas{"PanelBas"};
  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"};
  BoutonCommande BtnOkSaisPoule{"BtnOkSaisPoule"}, BtnFermer{"BtnFermer"}, btnaide{"btnaide"};
  BoutonCommande Button1{"Button1"}, btnsuiv{"btnsuiv"}, btnsymetrique{"btnsymetrique"},
      BtnAbandonEtc{"BtnAbandonEtc"};
  BoutonCommande BtnAjouter{"BtnAjouter"}, BtnSupprimer{"BtnSupprimer"}, BtnSaisir{"BtnSaisir"};
  BoiteListe ListBoxArbi{"ListBoxArbi"}, ListBoxVideo{"ListBoxVideo"};
  CaseACocher CheckVideo{"CheckVideo"};
  GrilleTexte StringGrid1{"StringGrid1"};
  std::unique_ptr<Tedit_entier> EditNoPoule;
  std::unique_ptr<Tedit_alphanum> EditPiste;
  std::unique_ptr<Tedit_chaine> EditHeure;

  // ouvrir_saisie_poule: results mode or pistes-and-referees mode, the round (0: current),
  // a preset pool (0: chosen in the window). Nothing unless the phase is pools.
  void ouvrir(bool resultats, int tour, int poule);
  // Choosing: loads the typed pool. Loaded: stores it and waits for the next one.
  void BtnOkSaisPouleClick();
  // Stores the loaded pool (with the notice of an incomplete pool).
  void enregistrer_la_poule(bool avis);
  // Redisplays the grid of the loaded pool.
  void afficher_grille();
  // One key typed in the grid; the Delete key.
  void StringGrid1KeyPress(char touche);
  void touche_suppr();
  // The cell of the selection set (symbol, score) with its symmetric cell kept in step.
  void poser_resultat(Alo* symbole, Alo* score);
  // Next cell; first cell without result; the symmetric cell.
  void case_suivante();
  void match_sans_resultat_suivant();
  void symetrique();

  Alo* poule() const { return poule_; }
  bool chargee() const { return poule_ != nullptr; }
  bool mode_resultats() const { return resultats_; }
  const LettresGrille& lettres() const { return lettres_; }

 private:
  bool charger_poule(int numero);
  void liberer_poule();
  void verifier_paire(int col, int ligne);
  bool selection_changee(int col, int ligne);
  void saisir_retrait(Alo* propose);
  void retirer(int r, Alo* symbole);
  void annuler_retrait(int r);
  bool est_retire(int r) const;
  Alo* cellule(int r, int k) const;  // row fencer r against k, from 0
  void afficher_cellule(int r, int k);
  void effacer(Alo* c, const char* cle_texte);
  void fixer(Alo* c, Alo* symbole, Alo* score);
  void montrer_etat();
  void ajouter_arbitre();
  // "saisir": a referee newly typed in the referees' entry form.
  void saisir_arbitre();
  void supprimer_arbitre();
  int touches() const;

  bool resultats_ = true;
  int tour_ = 0;
  Alo* objet_tour_ = nullptr;
  int nb_poules_ = 0;
  int preset_ = 0;
  Alo* poule_ = nullptr;
  int numero_ = 0;
  int n_ = 0;
  int col_avant_ = 1, ligne_avant_ = 1;
  int accumulateur_ = 0;
  bool nouvelle_ = true;
  bool tenue_ = false;
  LettresGrille lettres_;
};

TFsaisiePou& fiche_saisie_poule();
// Puts the window behind ouvrir_saisie_poule (start-up).
void installer_fenetre_saisie_poule();

}  // namespace valdore
