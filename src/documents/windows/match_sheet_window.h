// The match-sheet selection dialog TFicheChoixFeuillesMatchs: a table (in progress or all),
// a kind of bouts, a range of match codes typed in two fields (checked on every change), more
// ranges added together with "ajouter", the order of the sheets and where pages break, the
// video header; OK writes the chosen bouts, ordered and grouped, into the match-sheet model
// (documents/match_sheet_choice).
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheChoixFeuillesMatchs : public Fiche {
 public:
  TFicheChoixFeuillesMatchs();

  ListeDeroulante ComboTableaux{"ComboTableaux"};
  BoutonRadio RadioEnCours{"RadioEnCours"}, RadioTous{"RadioTous"};
  GroupeRadio RadioGroupSorte{"RadioGroupSorte"}, RadioGroupOrdre{"RadioGroupOrdre"},
      RadioGroupSaut{"RadioGroupSaut"};
  Memo Memo1{"Memo1"}, Memo2{"Memo2"};
  Etiquette LabelImprimer{"LabelImprimer"}, LabelDe{"LabelDe"}, LabelA{"LabelA"},
      LabelNombre{"LabelNombre"}, LabelNbCumule{"LabelNbCumule"};
  ZoneSaisie EditDe{"EditDe"}, EditA{"EditA"};
  CaseACocher CheckVideo{"CheckVideo"};
  BoiteDessin Image1{"Image1"};
  Panneau PanelCumul{"PanelCumul"};
  BoutonCommande BtnOK{"BtnOk"}, BtnOK2{"BtnOK2"}, BtnAjouter{"BtnAjouter"},
      BtnEffacer{"BtnEffacer"}, BtnAnnuler{"BtnAnnuler"}, BtnEntete{"BtnEntete"};

  // Runs the dialog on the model (nil: the symbol feuille_match's own object, video off at
  // first); true when the user confirmed and a valid choice existed.
  bool choisir_feuilles(Alo* modele);
  // The check of the two code fields: the count in blue, or "erreur" in red.
  bool verifier_bornes();

  // The tables of the list's items, the offered codes and the cumulative list (lower case).
  std::vector<Alo*> tableaux;
  std::vector<std::string> offerts, cumul;

 private:
  void remplir_tableaux(bool en_cours);
  void choisir_tableau();
  void choisir_sorte();
  void remplir_sauts();
  void ajouter_plage();
  void maj_cumul();
  Alo* modele_ = nullptr;
};

TFicheChoixFeuillesMatchs& fiche_choix_feuilles_matchs();

}  // namespace valdore
