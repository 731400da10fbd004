// The formula window Tficheformule: where the user sees and edits the formula. Its content
// panel is shown in the main window's formula page; it shows the general parameters, the
// rounds of pools, the series of tables and the table descriptions (the grids of the formula
// tables, which the pools model owns, are put into its three grid hosts), guards what may be
// changed in each phase, and offers the simple and strong modifications, the resets, the
// formula document, the load page of formula files and the saving of a formula file.
//
// The model (pools/formula_files.h) does the work; this window asks through the interaction
// port and shows. One window lives for the run: installer_fenetre_formule fills the model's
// seam (FenetreFormule), so that the pools services reach it, and the window is made at the
// seam's first use. On an auxiliary or
// display station the edit buttons are hidden and the window only shows the formula.
#pragma once

#include "platform/form.h"
#include "platform/simple_controls.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;
class FormulaireSaisie;

class Tficheformule : public Fiche {
 public:
  Tficheformule();
  ~Tficheformule() override;

  // ---- controls ----
  Panneau PanelToutFormule{"PanelToutFormule"};
  Panneau PanelGeneEtPoules{"PanelGeneEtPoules"};
  Panneau PanelParamPpaux{"PanelParamPpaux"};
  Etiquette LabelParamGen{"LabelParamGen"}, LabelNbTir{"LabelNbTir"},
      LabelClasmtOrg{"LabelClasmtOrg"}, LabelEntreesProg{"LabelEntreesProg"},
      labelSur2pistes{"labelSur2pistes"}, LabelNbTouchesPoul{"LabelNbTouchesPoul"},
      LabelPoulesNiveaux{"LabelPoulesNiveaux"}, LabelQualNtours{"LabelQualNtours"},
      LabelClasSurN{"LabelClasSurN"}, LabelParamPoules{"LabelParamPoules"},
      LabelParamTab{"LabelParamTab"}, LabelNbTouchesTab{"LabelNbTouchesTab"};
  Bouton BtnModifParamGen{"BtnModifParamGen"}, BtnDocFormule{"BtnDocFormule"}, BtnReset{"BtnReset"},
      BtnAide{"BtnAide"}, BitBtn1{"BitBtn1"};
  Panneau PanelParamPoules{"PanelParamPoules"};
  Panneau PanelTitrePoules{"PanelTitrePoules"};
  Etiquette LabelForPoules{"LabelForPoules"};
  Bouton ImageEtendreForPoules{"ImageEtendreForPoules"},
      ImageReduireForPoules{"ImageReduireForPoules"};
  Bouton BtnAjoutTourPoules{"BtnAjoutTourPoules"}, BtnModifTourPoules{"BtnModifTourPoules"},
      BtnSupprTourPoules{"BtnSupprTourPoules"};
  Panneau PanelGrillePoule{"PanelGrillePoule"};
  Panneau Splitter1{"Splitter1"};
  Panneau PanelSuitesEtTableaux{"PanelSuitesEtTableaux"};
  Panneau PanelParamSuitesTab{"PanelParamSuitesTab"};
  Panneau PanelTitreSuites{"PanelTitreSuites"};
  Etiquette LabelForSuiteTab{"LabelForSuiteTab"}, Label1_suite_tab{"Label1_suite_tab"},
      Label2_suite_tab{"Label2_suite_tab"}, Label3_suite_tab{"Label3_suite_tab"};
  Bouton ImageEtendreSuitesTab{"ImageEtendreSuitesTab"},
      ImageReduireSuitesTab{"ImageReduireSuitesTab"};
  Bouton BtnChargeSuiteTab{"BtnChargeSuiteTab"}, BtnSaveFormule{"BtnSaveFormule"},
      BtnResetFormuTab{"BtnResetFormuTab"}, BtnModifierSuiteTab{"BtnModifierSuiteTab"},
      BtnModificationForteSuiteTab{"BtnModificationForteSuiteTab"};
  Panneau PanelGrilleSuitesTab{"PanelGrilleSuitesTab"};
  Panneau Splitter2{"Splitter2"};
  Panneau PanelParamTableaux{"PanelParamTableaux"};
  Panneau PanelTitreTableaux{"PanelTitreTableaux"};
  Etiquette LabelDescriTab{"LabelDescriTab"};
  Bouton ImageEtendreTab{"ImageEtendreTab"}, ImageReduireTab{"ImageReduireTab"};
  Panneau PanelTableauxBtn{"PanelTableauxBtn"};
  Bouton BtnModifieTab{"BtnModifieTab"}, BtnModificationForteTab{"BtnModificationForteTab"};
  Panneau PanelGrilleTableaux{"PanelGrilleTableaux"};
  // The load page.
  Panneau PanelChargerFormule{"PanelChargerFormule"};
  Panneau PanelTitreCharger{"PanelTitreCharger"};
  Bouton BtnAnnulerCharger{"BtnAnnulerCharger"};
  Panneau ScrollBoxCharger{"ScrollBoxCharger"};

  // One entry of the load page: its panel, its "go" picture and its labels.
  struct EntreeAffichee {
    std::string chemin;
    std::unique_ptr<Panneau> panneau;
    std::unique_ptr<Bouton> go;
    std::vector<std::unique_ptr<Etiquette>> etiquettes;
  };
  std::vector<EntreeAffichee> entrees;

  // ---- flags ----
  bool poules_reduites = false;
  bool suites_reduites = false;
  std::unique_ptr<FormulaireSaisie> fiche_parametres;  // the general parameters form while open

  // ---- operations called by the shell (through the model's seam) ----
  // Sets the formula page up (the wizard on an empty formula); true when the page is shown.
  bool nombre_tours_poules();
  void vider_libelles();
  void afficher_parametres();
  // Puts the grids of the formula tables into the grid hosts / takes them back.
  void placer_grilles();
  void lacher_grilles();
  // Hides the window and the load page and shows the content panel in the formula page.
  void placer_fenetre();
  // formule_en_texte: captions and hints; enabled and visible buttons by phase and station.
  void formule_en_texte(bool drapeau);

  // ---- handlers ----
  void modifierClick();
  void document1Click();
  void raz1Click();
  void aide1Click();
  void BitBtn1Click();
  void BtnAjoutTourPoulesClick();
  void BtnModifTourPoulesClick();
  void BtnSupprTourPoulesClick();
  void BtnChargeSuiteTabClick();
  void BtnSaveFormuleClick();
  void BtnResetFormuTabClick();
  void BtnModifierSuiteTabClick();
  void BtnModificationForteSuiteTabClick();
  void BtnModifieTabClick();
  void BtnModificationForteTabClick();
  void ImageEtendreForPoulesClick();
  void ImageReduireForPoulesClick();
  void ImageEtendreSuitesTabClick();
  void ImageReduireSuitesTabClick();
  void ImageEtendreTabClick();
  void ImageReduireTabClick();
  // Loads the entry of that index of the load page.
  void ImageGoClick(int indice);
  void BtnAnnulerChargerClick();
  // Escape closes the window; other keys are left (false).
  bool FormKeyDown(const std::string& touche);

  // Tficheformule.modifier_descriptions: 0 names, 1 destinations, 2 ranking groups.
  void modifier_descriptions(int mode);

 private:
  void construire_parametres();
  void construire_panneau_poules();
  void construire_panneau_suites();
  void construire_panneau_tableaux();
  void construire_page_chargement();
  void relier_boutons();
  void proteger_lignes_formule();
  void montrer_page_chargement(bool oui);
  void fin_edition();
};

// The window of the run, made at this first call once installed (nullptr before
// installer_fenetre_formule).
Tficheformule* fiche_formule();
// Fills the model's seam with that window (the seam is emptied when the window goes).
void lier_fenetre_formule(Tficheformule& f);
// Fills the model's seam with the window of the run, made at the seam's first use (start-up,
// once).
void installer_fenetre_formule();

}  // namespace valdore
