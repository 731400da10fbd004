// The who-starts dialog of the tables (TFicheQuiCommence): one row per active table that
// still has a match without a winner. A table whose who starts is already decided is only
// listed ("deja_fait"); another gets a check box, ticked at first when the table is ready
// (every match with both places filled). OK draws or asks who starts for the ticked tables
// (tables/team_matches.h: valider_qui_commence); Cancel closes.
//
// One instance for the run, made on first use; its check boxes and labels are made at each
// opening and freed when it closes. The model shows it through montrer_qui_commence once
// start-up has called installer_fenetre_qui_commence().
#pragma once

#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "tables/team_matches.h"

#include <memory>
#include <vector>

namespace valdore {

class TFicheQuiCommence : public Fiche {
 public:
  TFicheQuiCommence();

  Etiquette Label1{"Label1"};
  BoutonCommande btnOK{"btnOK"}, btnAnnuler{"btnAnnuler"};

  // Builds the rows and shows the dialog modally.
  void preparer();
  void btnOKClick();
  void btnAnnulerClick();
  // Frees the rows (run whenever the dialog closes).
  void FormClose();

  // The rows of this opening: the check boxes with the tables they stand for, and the labels
  // of the tables already decided.
  std::vector<std::unique_ptr<CaseACocher>> cases;
  std::vector<LigneQuiCommence> tableaux;
  std::vector<std::unique_ptr<Etiquette>> etiquettes;

 private:
  std::vector<LigneQuiCommence> choisies_;  // the ticked tables when OK was pressed
  bool ok_ = false;
};

// The dialog of the run (made on first use).
TFicheQuiCommence& fiche_qui_commence();

// Puts the dialog behind montrer_qui_commence (start-up).
void installer_fenetre_qui_commence();

}  // namespace valdore
