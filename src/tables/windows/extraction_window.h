// The extraction dialog (TFicheExtraire): the ranking to use, a range of ranks and a number
// to add to them, the categories and sexes; Extract shows the kept competitors, Save writes
// them as a new entity base and closes. The computation and the file are the tables'
// (tables/extraction.h); the dialog only gathers the choice and shows the result.
//
// One instance for the run; the three integer fields are made on its first opening. The
// File menu's command shows it once start-up has called installer_fenetre_extraction().
#pragma once

#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"
#include "ui/typed_edit_fields.h"

#include <memory>
#include <utility>
#include <vector>

namespace valdore {

class TFicheExtraire : public Fiche {
 public:
  TFicheExtraire();

  Etiquette LabelTitre{"LabelTitre"}, LabelEtat{"LabelEtat"};
  GroupeRadio RadioGroup1{"RadioGroup1"};
  Etiquette LabeldeRang{"LabeldeRang"}, LabelaRang{"LabelaRang"}, LabelAjouter{"LabelAjouter"};
  CaseACocher CheckBoxTous{"CheckBoxTous"};
  Panneau Panel3{"Panel3"};
  Etiquette LabelCategorie{"LabelCategorie"};
  CaseACocher CheckV4{"CheckV4"}, CheckV3{"CheckV3"}, CheckV2{"CheckV2"}, CheckV1{"CheckV1"},
      CheckS{"CheckS"}, CheckJ{"CheckJ"}, CheckC{"CheckC"}, CheckM{"CheckM"}, CheckB{"CheckB"},
      CheckPup{"CheckPup"}, CheckPou{"CheckPou"};
  CaseACocher CheckHomme{"CheckHomme"}, CheckFemme{"CheckFemme"};
  Memo Memo1{"Memo1"};
  BoutonCommande BtnExtraire{"BtnExtraire"}, BtnEnregistrer{"BtnEnregistrer"};
  // From rank, to rank, rank to add (made on the first opening).
  std::unique_ptr<Tedit_entier> EditDeRang, EditARang, EditAjouter;

  // Sets the texts and the rankings offered, then shows the dialog modally.
  void preparer();
  void BtnExtraireClick();
  void BtnEnregistrerClick();
  void CheckBoxTousClick();
  // Writes the result list into the memo.
  void afficher_extraction();

  // The result of the last extraction.
  const std::vector<Alo*>& resultat() const { return resultat_; }

 private:
  std::vector<std::pair<int, std::string>> classements_;
  std::vector<Alo*> resultat_;
};

// The dialog of the run (made on first use).
TFicheExtraire& fiche_extraire();

// Puts the dialog behind the File menu's extraction command (start-up).
void installer_fenetre_extraction();

}  // namespace valdore
