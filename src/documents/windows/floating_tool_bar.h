// The floating tool bar of a display station (TFicheToolBar, caption "DIAPOVALDORE - " and the
// settings word): a tool window holding the commands of the document window's tool panel,
// which the slide show hides and shows. Each button acts on the document window it was made
// for; its one-row grid mirrors the window's column grid, and a column dragged or moved there
// is handed to the window's grid. Escape closes it.
#pragma once

#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"

namespace valdore {

class Tfiche_imp;

class TFicheToolBar : public Fiche {
 public:
  explicit TFicheToolBar(Tfiche_imp& fenetre);

  BoutonRapide BtnReglage{"BtnReglage"}, BtnMoins{"BtnMoins"}, BtnChrono{"BtnChrono"},
      BtnPlus{"BtnPlus"}, BtnRubriques{"BtnRubriques"}, BtnLangue{"BtnLangue"},
      BtnPolice{"BtnPolice"}, BtnPolicePlus{"BtnPolicePlus"}, BtnPoliceMoins{"BtnPoliceMoins"},
      BtnAjusterBis{"BtnAjusterBis"}, BtnInterlignePlus{"BtnInterlignePlus"},
      BtnInterligneMoins{"BtnInterligneMoins"}, BtnSaveModel{"BtnSaveModel"}, BtnAide{"BtnAide"},
      BtnExit{"BtnExit"}, BtnPremPage{"BtnPremPage"}, BtnPagePred{"BtnPagePred"},
      BtnPause{"BtnPause"}, BtnPageSuiv{"BtnPageSuiv"}, BtnDerPage{"BtnDerPage"},
      BtnMessage{"BtnMessage"}, BtnPetiteFenetre{"BtnPetiteFenetre"},
      BtnPetitDiaporama{"BtnPetitDiaporama"}, BtnGrandeFenetre{"BtnGrandeFenetre"},
      BtnGrandDiaporama{"BtnGrandDiaporama"};
  Panneau PanelNoPage{"PanelNoPage"};
  Etiquette Label1{"Label1"}, Label2{"Label2"};
  GrilleTexte Grille{"Grille"};

  // On activation: the document window's width, the caption, the labels, the buttons shown
  // and enabled as on the window's panel, the page period and the grid's columns.
  void FormActivate();
  // The window's columns (field and width) copied into the grid.
  void copier_colonnes();
  // A column of the grid dragged or moved: each column's field and width go to the window's
  // grid, then the window's own column handling.
  void GrilleMouseUp();

 private:
  Tfiche_imp& f_;
  bool en_copie_ = false;
};

}  // namespace valdore
