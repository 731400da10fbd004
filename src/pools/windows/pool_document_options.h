// The two option dialogs of the pool documents, each one instance for the run:
//
// - TLirePouClasFiche, the pools document (constituted pools or pools with results): the
//   round, the range of pools, with the referees, short names (display station), subtitle,
//   and on a display station the pools per page and the ranking shown after the pools;
// - TLireFeuillePoulesFiche, the pool sheets: the range of pools to print when the caller
//   leaves the choice to the user (les_entites_a_imp = saisie).
//
// Both show the model's four header lines with a button that opens the header editor; the
// drawing and the editor belong to the documents windows and reach these dialogs through
// installer_entete_dialogues_poules (start-up). The range typed is kept within the round's
// pools ("1-99999999" is all pools) and a range that holds none is refused.
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "ui/typed_edit_fields.h"

#include <functional>
#include <memory>
#include <string>

namespace valdore {

class Canevas;

struct EnteteDialogues {
  std::function<void(Canevas&, Alo* modele)> dessiner;
  std::function<void(Alo* modele)> editer;
};
void installer_entete_dialogues_poules(EnteteDialogues e);
EnteteDialogues& entete_dialogues_poules();

class TLirePouClasFiche : public Fiche {
 public:
  TLirePouClasFiche();
  Etiquette LabelTour{"LabelTour"}, Label1{"Label1"}, LabelPoules{"LabelPoules"};
  ListeDeroulante ComboBoxTourNo{"ComboBoxTourNo"};
  Tedit1 EditPoules{"EditPoules"};
  CaseACocher CheckBoxConstituees{"CheckBoxConstituees"}, CheckBoxArbitres{"CheckBoxArbitres"},
      CheckNomSur10{"CheckNomSur10"}, CheckBoxAvecSousTitre{"CheckBoxAvecSousTitre"};
  BoiteDessin Image1{"Image1"};
  BoutonCommande BtnModifTourPoules{"BtnModifTourPoules"};
  Panneau PanelBas{"PanelBas"}, PanelClasmt{"PanelClasmt"};
  Etiquette LabelNbPoules{"LabelNbPoules"}, LabelNbLignes{"LabelNbLignes"};
  CaseACocher CheckBoxClas{"CheckBoxClas"}, CheckSousTitre{"CheckSousTitre"},
      CheckNomsChamps{"CheckNomsChamps"};
  BoutonCommande BtnOK{"BtnOK"}, BtnAnnuler{"BtnAnnuler"};
  std::unique_ptr<Tedit_entier> EditNbPoules, EditNbLignes;

  // The dialog on the model (nil: modele_poule_const when the constituted box is checked,
  // else modele_poule_resu); true on OK, the keys written in either case.
  bool lire_options(Alo* modele);

 private:
  void changement_tour(bool par_utilisateur);
  int tour_choisi() const;
  Alo* modele_ = nullptr;
};

class TLireFeuillePoulesFiche : public Fiche {
 public:
  TLireFeuillePoulesFiche();
  Etiquette LabelPoules{"LabelPoules"};
  Tedit1 EditPoules{"EditPoules"};
  BoiteDessin Image1{"Image1"};
  BoutonCommande BtnModifTourPoules{"BtnModifTourPoules"}, BtnOK{"BtnOK"}, BtnAnnuler{"BtnAnnuler"};

  // True on OK with a valid range; les_entites_a_imp then written.
  bool lire_options(Alo* modele);

 private:
  Alo* modele_ = nullptr;
};

TLirePouClasFiche& fiche_lire_pou_clas();
TLireFeuillePoulesFiche& fiche_lire_feuille_poules();
// Puts both dialogs behind the pool documents (start-up).
void installer_dialogues_documents_poules_fenetres();

}  // namespace valdore
