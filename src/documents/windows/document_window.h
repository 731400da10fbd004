// The document window Tfiche_imp: the one window of the program that shows a document. Its
// page picture shows the page the document engine drew last; its tool panel moves page by
// page (first, previous, next, last; zones and pools for brackets and pools), shows the page
// number, prints, writes the document as PDF or the page as PNG, opens the header editor and
// saves the document as it stands as a display model of its type, and closes; its column grid GrilleAffi shows the columns at the zoom of the document type and
// lets the user drag their widths and move them, which lays the document out again on the
// same page.
//
// installer_fenetre_documents() makes the window for the run and binds it to the engine: a
// document opened through the documents services is shown modally in it (returning when the
// user closes it), a slide-show model without waiting.
#pragma once

#include <memory>

#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"

namespace valdore {

class MoteurDocument;

class Tfiche_imp : public Fiche {
 public:
  explicit Tfiche_imp(MoteurDocument& moteur);
  ~Tfiche_imp() override;

  Panneau PanelOutils{"PanelOutils"};
  BoutonRapide BtnImprimer{"BtnImprimer"}, BtnPdf{"BtnPdf"}, BtnPng{"BtnPng"}, BtnEntete{"BtnEntete"},
      BtnPremPage{"BtnPremPage"}, BtnPagePred{"BtnPagePred"}, BtnPageSuiv{"BtnPageSuiv"}, BtnDerPage{"BtnDerPage"},
      BtnAjuster{"BtnAjuster"}, BtnPolice{"BtnPolice"}, BtnLangue{"BtnLangue"}, BtnSaveModel{"BtnSaveModel"},
      BtnExit{"BtnExit"};
  Panneau PanelNoPage{"PanelNoPage"};
  GrilleTexte GrilleAffi{"GrilleAffi"};
  Panneau Panel1{"Panel1"};
  BoiteDessin Image1{"Image1"};

  // The published handlers of the buttons.
  void premire1Click();
  void prcdente1Click();
  void suivante1Click();
  void dernire1Click();
  void ImprimerClick();
  void PdfClick();
  void PngClick();
  void EnteteClick();
  void BtnAjusterClick();
  void BtnLangueClick();
  // The font dialog over the page's font; confirmed, the engine applies it.
  void BtnPoliceClick();
  void choisir_police();
  // Keeps the page period in the model and saves the document as a display model; the
  // caption then names the model's file.
  void BtnSaveModelClick();
  // The column adjustment question of the document (false when cancelled).
  bool choisir_ajustement(const std::string& titre);
  // The caption: "document", and the model's file name when the document has one.
  void maj_titre();
  // After the user dragged a column border or moved a column.
  void GrilleAffiMouseUp();

  // Brings the page number panel, the column grid and the picture in line with the engine.
  void rafraichir();

 private:
  MoteurDocument& m_;
  bool en_rafraichissement_ = false;
};

// The window of the run, made by installer_fenetre_documents (nullptr before).
Tfiche_imp* fenetre_documents();
// Makes the window and binds the document engine to it.
void installer_fenetre_documents();

}  // namespace valdore
