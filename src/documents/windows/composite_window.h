// The composite document's window TFicheDocGlobal ("Document global"): one row per part of
// the competition's documents (a check box, for some a choice, and a button that shows the
// part alone on screen), the table parts below their two radio buttons, and OK, which prints
// the checked parts in one job with running page numbers. "PDF" writes the same job into a
// PDF file chosen by the user. The state lives in documents/composite_document (kept until the
// competition is closed); this window draws it and writes the user's choices back into it.
#pragma once

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

#include <array>
#include <memory>
#include <string>

namespace valdore {

class TFicheDocGlobal : public Fiche {
 public:
  TFicheDocGlobal();

  Etiquette LabelClasmt{"LabelClasmt"}, LabelNuPage{"LabelNuPage"};
  CaseACocher CheckBoxAffil{"CheckBoxAffil"}, CheckBoxEntite{"CheckBoxEntite"},
      CheckStatistiques{"CheckStatistiques"}, CheckFormule{"CheckFormule"},
      CheckBoxPoules{"CheckBoxPoules"}, CheckBoxClasPoules{"CheckBoxClasPoules"},
      CheckBoxClasFinPoules{"CheckBoxClasFinPoules"}, CheckClasFinal{"CheckClasFinal"},
      CheckArbitres{"CheckArbitres"};
  ListeDeroulante ComboBoxAffil{"ComboBoxAffil"}, ComboBoxOrdreEntite{"ComboBoxOrdreEntite"};
  BoutonCommande btnAffil{"btnAffil"}, BtnEntite{"BtnEntite"}, BtnStatistiques{"BtnStatistiques"},
      BtnFormule{"BtnFormule"}, BtnPoules{"BtnPoules"}, BtnClasPoules{"BtnClasPoules"},
      BtnClasFinPoules{"BtnClasFinPoules"}, BtnClasFinal{"BtnClasFinal"},
      BtnArbitres{"BtnArbitres"};
  BoutonRadio RadioTab1{"RadioTab1"}, RadioTab2{"RadioTab2"};
  Panneau PanelTableaux{"PanelTableaux"};
  // The rows of the table parts: check box and show button of each position.
  std::array<std::unique_ptr<CaseACocher>, 12> CheckParties;
  std::array<std::unique_ptr<BoutonCommande>, 12> BtnParties;
  BoutonCommande BtnOK{"BtnOK"}, BtnPDF{"BtnPDF"}, BtnAnnuler{"BtnAnnuler"};

  // The activation (captions, choices, rows), then the window shown modally.
  void ouvrir();
  // Each activation: the captions, the remembered choices, the rows that apply.
  void activer();

 private:
  void disposer();
  void lire_choix();
  void imprimer(const std::string& chemin_pdf);
};

TFicheDocGlobal& fiche_doc_global();
// Puts the window behind the documents seam (main menu, tables window) and the list-options
// and match-sheet dialogs with it (start-up).
void installer_fenetre_document_global();

}  // namespace valdore
