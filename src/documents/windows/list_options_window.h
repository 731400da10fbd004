// The list-options dialog TFicheInfoListe, opened on a document model before a list, a
// timetable or a ranking is shown: the class or ranking kind, the selection, the order (one
// page per nation for the structure order), the grid, the round or first rank, the
// timetable's period and columns, the competition of a multi-competition base, the
// ranking-message key and the subtitle, with the header preview and editor. It writes on the
// model in place (documents/list_options) and returns whether the user pressed OK.
//
// TFicheInfoComp edits the competition's ranking-message lines (read-only on an auxiliary or
// display station); the dialog's messages button opens it.
#pragma once

#include "documents/list_options.h"
#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/simple_controls.h"
#include "ui/typed_edit_fields.h"

#include <string>
#include <vector>

namespace valdore {

class TFicheInfoListe : public Fiche {
 public:
  TFicheInfoListe();

  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, LabelSelection{"LabelSelection"},
      LabelOrdre{"LabelOrdre"}, LabelGrille{"LabelGrille"}, LabelCle{"LabelCle"},
      LabelPeriode{"LabelPeriode"};
  ListeDeroulante ComboSorte{"ComboSorte"}, ComboSelection{"ComboSelection"},
      ComboOrdre{"ComboOrdre"}, ComboGrille{"ComboGrille"}, ComboTour{"ComboTour"},
      ComboCompetition{"ComboCompetition"};
  CaseACocher Check1pageParNation{"Check1pageParNation"}, CheckSousTitre{"CheckSousTitre"},
      CheckBoxTous{"CheckBoxTous"}, CheckHeure{"CheckHeure"}, CheckPiste{"CheckPiste"},
      CheckPlace{"CheckPlace"};
  Panneau PanelTour{"PanelTour"}, PanelHeures{"PanelHeures"}, PanelMessage{"PanelMessage"};
  Tedit_entier EditPremier;
  ZoneSaisie EditCle{"EditCle"};
  BoiteDessin Image1{"Image1"};
  BoutonCommande BtnPeriode{"BtnPeriode"}, BtnMessages{"BtnMessages"}, BtnEntete{"BtnEntete"},
      BtnOK{"BtnOk"}, BtnAnnuler{"BtnAnnuler"};

  // Runs the dialog on the model: true on OK, false on Cancel or a nil model. The model is
  // changed in place as the user chooses, whatever the answer.
  bool lire_info_liste(Alo* modele);

  std::vector<ChoixListe> sortes, selections, ordres, grilles;
  std::vector<int> tours;

 private:
  void changer_sorte();
  void remplir_listes();
  void disposer();
  void demander_periode();
  Alo* modele_ = nullptr;
  std::string type_, cle_message_;
};

class TFicheInfoComp : public Fiche {
 public:
  TFicheInfoComp();
  Etiquette Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"},
      Label5{"Label5"}, Label6{"Label6"};
  Memo Memo1{"Memo1"};
  BoutonCommande BtnFermer{"BtnFermer"};
  // The ranking-messages dialog: the lines shown, then written back (not on an auxiliary or
  // display station).
  void editer_messages_clas();
};

TFicheInfoListe& fiche_info_liste();
TFicheInfoComp& fiche_info_comp();

}  // namespace valdore
