// The detailed entry of a team match (TSaisRencontre, "Saisie Rencontre"): bout by bout the
// running score of both teams, the referee of each bout and the substitutions of both teams.
// The window lays out what the model prepares (tables/team_entry.h: SaisieRencontre): nine
// rows, each with the name of the fencer of that bout and a score field for the left and the
// right team, and a referee list per bout in the referee column (table matches; hidden at
// first, shown and hidden by the + and - buttons); below, the substitution panels of both
// teams (boys' and girls' in a mixed event). The inversion button swaps the two team columns.
//
// Closing the window always stores (there is no cancel): the typed scores, the working
// substitutions and the chosen referees go back to the model, which writes what changed.
//
// One instance for the run, made on first use; the rows are made at the first opening. The
// model opens it through saisir_rencontre once start-up has called
// installer_fenetre_saisie_rencontre().
#pragma once

#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "tables/team_entry.h"
#include "ui/typed_edit_fields.h"

#include <memory>

namespace valdore {

class TSaisRencontre : public Fiche {
 public:
  TSaisRencontre();

  Panneau Panel1{"Panel1"};
  Etiquette Label1{"Label1"}, Label2{"Label2"};
  BoutonCommande BtnOKsaisRencontre{"BtnOKsaisRencontre"}, BtnAide{"BtnAide"},
      ButtonInverser{"ButtonInverser"};
  Panneau PanelArbiPlusMoins{"PanelArbiPlusMoins"};
  BoutonCommande ImageEtendre{"ImageEtendre"}, ImageReduire{"ImageReduire"};
  Etiquette LabelArbiAssauts0{"LabelArbiAssauts0"};
  Panneau PanelEquipes{"PanelEquipes"};
  Etiquette LabelEqGche{"LabelEqGche"}, LabelEqDte{"LabelEqDte"};
  Panneau PanelEquipeGauche{"PanelEquipeGauche"}, PanelEquipeDroite{"PanelEquipeDroite"};
  BoutonCommande BtnRemplGche{"BtnRemplGche"}, BtnTituGche{"BtnTituGche"},
      BtnRemplDte{"BtnRemplDte"}, BtnTituDte{"BtnTituDte"};
  Etiquette RempG{"RempG"}, TituG{"TituG"}, RempD{"RempD"}, TituD{"TituD"};
  Panneau PanelGaucheFilles{"PanelGaucheFilles"}, PanelDroiteFilles{"PanelDroiteFilles"};
  BoutonCommande BtnRemplGcheFille{"BtnRemplGcheFille"}, BtnTituGcheFille{"BtnTituGcheFille"},
      BtnRemplDteFille{"BtnRemplDteFille"}, BtnTituDteFille{"BtnTituDteFille"};
  Etiquette RempGFille{"RempGFille"}, TituGFille{"TituGFille"}, RempDFille{"RempDFille"},
      TituDFille{"TituDFille"};
  Panneau PanelZ{"PanelZ"};
  Panneau PanelArbi{"PanelArbi"};
  Etiquette LabelArbiAssauts{"LabelArbiAssauts"};

  // One row (bout r + 1): the name and score field of the left team, of the right team, and
  // the bout's referee list.
  struct Ligne {
    std::unique_ptr<Etiquette> nom_gauche, nom_droite;
    std::unique_ptr<Tedit_entier> score_gauche, score_droite;
    std::unique_ptr<ListeDeroulante> arbitre;
  };
  Ligne lignes[9];
  bool lignes_creees() const { return lignes_creees_; }

  // Shows the prepared entry modally; stores it when the window closes.
  void saisir(SaisieRencontre& s);
  // Fills the window from the entry.
  void installeTout();

  void BtnRemplGcheClick();
  void BtnRemplDteClick();
  void BtnRemplGcheFilleClick();
  void BtnRemplDteFilleClick();
  void BtnTituGcheClick();
  void BtnTituDteClick();
  void BtnTituGcheFilleClick();
  void BtnTituDteFilleClick();
  void ButtonInverserClick();
  void ImageEtendreClick();
  void ImageReduireClick();
  void BtnAideClick();
  void BtnOKsaisRencontreClick();
  void FormActivate();
  // Reads the fields back into the entry and stores it (memoriser_rencontre).
  void FormClose();

  // The entry shown (nullptr when closed).
  SaisieRencontre* saisie() const { return s_; }

 private:
  void creer_lignes();
  void disposer();
  void rafraichir_noms();
  void remplacement(int cote, bool filles, bool retour);
  SaisieRencontre* s_ = nullptr;
  bool lignes_creees_ = false;
  bool arbitres_visibles_ = false;
};

// The window of the run (made on first use).
TSaisRencontre& fiche_saisie_rencontre();

// Puts the window behind saisir_rencontre (start-up).
void installer_fenetre_saisie_rencontre();

}  // namespace valdore
