// The option dialogs of the table documents, each one instance for the run:
//
// - TChoixTableauFiche: the bracket model before a bracket document is printed, previewed or
//   shown: the first table and the last one drawn, a second bracket on the left (the losers'
//   table or another table), referees, pistes and times, table names, one zone of a number
//   of matches, and a ranking under the bracket;
// - TChoixMatchEquipeFiche: the table and the range of team matches of the document of the
//   ongoing team matches (the range typed kept within the table's matches).
//
// Both show the model's header lines with the header editor's button (the documents windows
// draw them, through the pools dialogs' header seam).
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "ui/typed_edit_fields.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

class TChoixTableauFiche : public Fiche {
 public:
  TChoixTableauFiche();
  Etiquette Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
  ListeDeroulante ComboTableau{"ComboTableau"}, ComboTabFinal{"ComboTabFinal"},
      ComboTableauGauche{"ComboTableauGauche"}, ComboTabFinalGauche{"ComboTabFinalGauche"};
  Panneau PanelJusqua{"PanelJusqua"}, PanelPistes{"PanelPistes"}, PanelPlus{"PanelPlus"},
      PanelTabGauche{"PanelTabGauche"}, PanelGaucheJusqua{"PanelGaucheJusqua"},
      PanelDiapo{"PanelDiapo"}, PanelClasmt{"PanelClasmt"};
  CaseACocher CheckBoxArbitres{"CheckBoxArbitres"}, CheckNomSur10{"CheckNomSur10"},
      CheckBoxNom{"CheckBoxNom"}, CheckBox2lignes{"CheckBox2lignes"},
      CheckBoxPistes{"CheckBoxPistes"}, CheckBoxPistesToutes{"CheckBoxPistesToutes"},
      CheckBoxBattus{"CheckBoxBattus"}, CheckBoxAutreTabGauche{"CheckBoxAutreTabGauche"},
      CheckBoxUneZone{"CheckBoxUneZone"}, CheckBoxClas{"CheckBoxClas"},
      CheckSousTitre{"CheckSousTitre"}, CheckNomsChamps{"CheckNomsChamps"};
  Etiquette LabelNbMatchs{"LabelNbMatchs"}, LabelNuZone{"LabelNuZone"},
      LabelJusquauRang{"LabelJusquauRang"}, LabelNbLignes{"LabelNbLignes"};
  BoiteDessin Image1{"Image1"};
  BoutonCommande BtnModifTourPoules{"BtnModifTourPoules"}, Button1{"Button1"}, Button2{"Button2"};
  std::unique_ptr<Tedit_entier> EditNbMatchs, EditNuZone, EditJusquauRang, EditNbLignes;

  // Runs the dialog on the model; true on OK, the model then holding the choices; false on
  // cancel with nothing written but n_lignes. Opened from the referee-assignment window, the
  // referees box starts checked.
  bool choisir(Alo* modele, bool depuis_arbitrage = false);

  // The table names of the items of the lists, in item order.
  std::vector<Alo*> noms_tableaux, noms_fin, noms_gauche, noms_fin_gauche;

 private:
  void remplir_tableaux(ListeDeroulante& boite, std::vector<Alo*>& noms, bool avec_battus,
                        bool& trouve, Alo*& choisi);
  void remplir_jusqua(ListeDeroulante& boite, std::vector<Alo*>& noms, Alo* tableau, int position,
                      Alo*& fin);
  void regle_arbitres();
  void nouveau_tableau(bool par_utilisateur);
  void regle_battus(bool par_utilisateur);
  void regle_autre_gauche(bool par_utilisateur);
  Alo* modele_ = nullptr;
  Alo *choisi_ = nullptr, *fin_ = nullptr, *gauche_ = nullptr, *fin_gauche_ = nullptr;
  bool attache_ = false;
};

class TChoixMatchEquipeFiche : public Fiche {
 public:
  TChoixMatchEquipeFiche();
  Panneau PanelGauche{"PanelGauche"}, PanelHaut{"PanelHaut"}, PanelNoms{"PanelNoms"},
      PanelDroit{"PanelDroit"};
  Etiquette Label2{"Label2"}, LabelNumMatchs{"LabelNumMatchs"};
  ListeDeroulante ComboTableau{"ComboTableau"};
  Tedit1 EditNumMatchs{"EditNumMatchs"};
  CaseACocher CheckNomSur10{"CheckNomSur10"};
  BoiteDessin Image1{"Image1"};
  BoutonCommande BtnModifEntete{"BtnModifEntete"}, ButtonOK{"ButtonOK"},
      ButtonCancel{"ButtonCancel"};
  std::vector<Alo*> noms_tableaux;

  // choisir_rencontres: true when accepted, PoulTab, de, a and nomSur10 then stored.
  bool choisir_rencontres(Alo* modele);

 private:
  void maj_plage_matchs();
  Alo* modele_ = nullptr;
  Alo* dernier_ = nullptr;
};

TChoixTableauFiche& fiche_choix_tableau_document();
TChoixMatchEquipeFiche& fiche_choix_match_equipe();
// Puts the dialogs behind the table documents (start-up); the table choice stays the one
// the tables window installs, or the port's choice.
void installer_dialogues_documents_tableaux_fenetres();

}  // namespace valdore
