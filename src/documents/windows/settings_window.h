// The document settings window TFicheReglageDoc: a small tool window beside the document
// window that adjusts the document shown (column adjustment, the columns through the column
// chooser, font, screen colour, line spacing, subtitle size, margins, header lines, top and
// bottom banners and, on a display station, whether the subtitle and the column titles are
// hidden). Each change goes into the
// document's page state or its model and the document is laid out again at once. Without its
// print panel the same window edits the competition's default banners.
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <string>

namespace valdore {

class MoteurDocument;

class TFicheReglageDoc : public Fiche {
 public:
  explicit TFicheReglageDoc(MoteurDocument& moteur);

  Panneau PanelEntete{"PanelEntete"}, PanelBannieres{"PanelBannieres"}, Panel_imp{"Panel_imp"};
  BoutonRapide SpeedBtnEntete{"SpeedBtnEntete"}, SpeedButtonFermer{"SpeedButtonFermer"};
  CaseACocher CheckBoxBanniere1{"CheckBoxBanniere1"}, CheckBoxBanniere2{"CheckBoxBanniere2"},
      CheckBlanc1{"CheckBlanc1"}, CheckBlanc2{"CheckBlanc2"};
  ListeDeroulante ComboPosition1{"ComboPosition1"}, ComboPosition2{"ComboPosition2"},
      ComboTQ1{"ComboTQ1"}, ComboTQ2{"ComboTQ2"};
  GroupeRadio RadioGroupAjustement{"RadioGroupAjustement"};
  BoutonRapide SpeedButtonRubriques{"SpeedButtonRubriques"}, SpeedPolice{"SpeedPolice"},
      SpeedCouleur{"SpeedCouleur"}, BtnInterligne{"BtnInterligne"}, BtnSousTitre{"BtnSousTitre"},
      SpeedBtnMargeHaute{"SpeedBtnMargeHaute"}, SpeedBtnMargeBasse{"SpeedBtnMargeBasse"};
  Etiquette LabelInterligne{"LabelInterligne"}, LabelSousTitres{"LabelSousTitres"},
      LabelMargeHaute{"LabelMargeHaute"}, LabelMargeBasse{"LabelMargeBasse"};
  ZoneSaisie EditInterligne{"EditInterligne"}, EditSousTitres{"EditSousTitres"},
      EditMargeHaute{"EditMargeHaute"}, EditMargeBasse{"EditMargeBasse"};
  CaseACocher CheckCacherSousTitre{"CheckCacherSousTitre"},
      CheckCacherNomsChamps{"CheckCacherNomsChamps"};

  // Fills the window for the model and shows it (not modal). avec_impression: the document's
  // model, with the print panel and the header button; else the default-banners object.
  void afficher_reglages(Alo* modele, bool avec_impression);
  Alo* modele() const { return modele_; }
  bool avec_impression() const { return avec_impression_; }
  // The last action in the window (monotonic ms) and whether a sub-dialog of it runs.
  int64_t derniere_utilisation = 0;
  bool occupe = false;

  // The typed number of a field: its leading digits (0 when none) within the limits.
  static int nombre_saisi(const std::string& t, int mini, int maxi);

 private:
  void poser_bannieres();
  void remplir_bannieres();
  void banniere_cliquee(int n);
  void relayout();
  void appliquer_interligne();
  void appliquer_sous_titre();
  void appliquer_marge(bool haute);
  void toucher();
  MoteurDocument& m_;
  Alo* modele_ = nullptr;
  bool avec_impression_ = false;
  bool remplissage_ = false;
};

// The settings window of the run (made on first use).
TFicheReglageDoc& fenetre_reglages();

// The banner chooser: a picture of the banner folder chosen in the open dialog (the file name
// only), empty for none; the current name when cancelled.
std::string choisir_banniere(const std::string& actuelle);

}  // namespace valdore
