// The piste set-up dialog (TFicheParaPiste, "Paramétrage de fenêtre de piste"): the piste's
// name, how it works (manual, network apparatus, serial apparatus), the apparatus address
// and port or its serial port with the button that opens or closes it, and the outputs to
// the piste display programs. It edits the fields of referees_pistes/piste_setup.h and
// writes the piste on OK; a failed check keeps it open with the focus on the field.
#pragma once

#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"
#include "referees_pistes/piste_setup.h"

namespace valdore {

class FichePiste;

class TFicheParaPiste : public Fiche {
 public:
  TFicheParaPiste();

  Etiquette nomPiste1{"nomPiste1"};
  ZoneSaisie EditNomPiste{"EditNomPiste"};
  BoutonCommande BtnCouleur{"BtnCouleur"}, BtnOK{"BtnOK"}, BtnAnnuler{"BtnAnnuler"};
  GroupeRadio RadioGroupFonct{"RadioGroupFonct"};
  CaseACocher CheckBoxSortie{"CheckBoxSortie"};
  Panneau PanelAPP{"PanelAPP"}, GroupBoxIP{"GroupBoxIP"}, GroupBoxComIn{"GroupBoxComIn"},
      PanelSortie{"PanelSortie"};
  Etiquette LabelIP{"LabelIP"}, LabelPortIp{"LabelPortIp"}, LabelPortAPP{"LabelPortAPP"},
      LabelSaisir{"LabelSaisir"}, LabelExemple{"LabelExemple"}, LabelPortCom{"LabelPortCom"};
  ZoneSaisie EditIP{"EditIP"}, EditPortIp{"EditPortIp"}, EditIPsortie{"EditIPsortie"},
      EditPortCom{"EditPortCom"};
  BoutonCommande BtnConnexionComAPP{"BtnConnexionComAPP"};

  // Runs the dialog on the piste; true when confirmed (the piste is then written).
  bool parametrer(FichePiste& f);
  // The field that has the focus after the last check ("nom", "ip", "port", "sortie").
  const std::string& champ_a_corriger() const { return champ_; }

 private:
  void textes();
  void disposer_panneaux();
  void afficher_etat_port();
  void vers_parametres();
  void RadioGroupFonctClick();
  void BtnConnexionComAPPClick();
  void BtnCouleurClick();
  void BtnOKClick();
  FichePiste* f_ = nullptr;
  ParametresPiste p_;
  std::string champ_;
};

// The one dialog of the program (made at first use).
TFicheParaPiste& fiche_para_piste();
// Puts the dialog behind parametrer_fenetre_piste (start-up).
void installer_dialogue_para_piste();

}  // namespace valdore
