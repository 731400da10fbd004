// The document window Tfiche_imp: the one window of the program that shows a document. Its
// page picture shows the page the document engine drew last; its tool panel moves page by
// page (first, previous, next, last; zones and pools for brackets and pools), shows the page
// number, prints, writes the document as PDF or the page as PNG, opens the header editor and
// saves the document as it stands as a display model of its type, and closes; its column grid
// GrilleAffi shows the columns at the zoom of the document type and lets the user drag their widths
// and move them, which lays the document out again on the same page.
//
// The window also runs the slide show of a display station: a 100 ms timer turns the pages
// every `tempo` seconds (blanking the page for 0.4 s before a turn), refreshes live rankings,
// carries out the page commands of the display selector and lays the document out again
// after a resize. Its four modes (small and large window, small slide show at a screen
// position, full slide show) and its keys follow the buttons of the tool panel.
//
// installer_fenetre_documents() makes the window for the run and binds it to the engine: a
// document opened through the documents services is shown modally in it (returning when the
// user closes it), a slide-show model without waiting.
#pragma once

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

class MoteurDocument;
class TFicheToolBar;

// The message a display station shows between documents (the display-message window fills
// it): its lines and how long it stays, in seconds.
struct MessageDiapo {
  std::vector<std::string> lignes;
  int duree_s = 10;
  // Confirmed in the display-message window, waiting for the main timer to show it.
  bool a_montrer = false;
};
MessageDiapo& message_diapo();
// The logo time asked for the next page shown: above 0 the logo screen for that many
// seconds, -32 the message screen; the page display shows it instead and sets it back to 0.
int& duree_logo();
// The message screen's model (keys logo and diaporama) opened in the document window.
void ouvrir_message_diapo();

class Tfiche_imp : public Fiche {
 public:
  explicit Tfiche_imp(MoteurDocument& moteur);
  ~Tfiche_imp() override;

  Panneau PanelOutils{"PanelOutils"};
  BoutonRapide BtnImprimer{"BtnImprimer"}, BtnPdf{"BtnPdf"}, BtnPng{"BtnPng"},
      BtnEntete{"BtnEntete"}, BtnPremPage{"BtnPremPage"}, BtnPagePred{"BtnPagePred"},
      BtnPageSuiv{"BtnPageSuiv"}, BtnDerPage{"BtnDerPage"}, BtnAjuster{"BtnAjuster"},
      BtnPolice{"BtnPolice"}, BtnLangue{"BtnLangue"}, BtnSaveModel{"BtnSaveModel"},
      BtnExit{"BtnExit"}, BtnGrandDiaporama{"BtnGrandDiaporama"},
      BtnPetitDiaporama{"BtnPetitDiaporama"}, BtnGrandeFenetre{"BtnGrandeFenetre"},
      BtnPetiteFenetre{"BtnPetiteFenetre"}, BtnMoins{"BtnMoins"}, BtnChrono{"BtnChrono"},
      BtnPlus{"BtnPlus"}, BtnPolicePlus{"BtnPolicePlus"}, BtnPoliceMoins{"BtnPoliceMoins"},
      BtnInterlignePlus{"BtnInterlignePlus"}, BtnInterligneMoins{"BtnInterligneMoins"},
      BtnReglage{"BtnReglage"}, BtnFermerOutils{"BtnFermerOutils"}, BtnRubriques{"BtnRubriques"},
      BtnAide{"BtnAide"}, BtnPause{"BtnPause"};
  Minuterie TimerImp{100};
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
  // The column chooser ("x?", Ctrl+R): the checked fields become the columns, kept in the
  // model when its columns are not fixed, and the document is laid out again.
  void BtnRubriquesClick();
  // The buttons of the tool panel shown and enabled for the document and the station's mode.
  void init_barre_outils();

  // ---- slide show ----
  void TimerImpTimer();
  void pas_diaporama();
  void debut_diaporama();
  void fin_diaporama();
  void cacher_outils();
  void masquer_page(bool masquer);
  void aller_page(int n);
  void commande_page_distante();
  void updateClasTireursEnCours();
  void demander_remise_en_page();
  // Keys and characters of the window (its key preview); true when taken.
  bool FormKeyDown(int code, bool ctrl);
  bool FormKeyPress(char c, bool ctrl);
  void Image1DblClick();
  // The floating tool bar (made once, with the window), shown at the window's left edge 50
  // pixels below its top when `placer`; the tool windows' last use stamped; the cursor shown.
  TFicheToolBar& barre_outils();
  void montrer_barre_outils(bool placer);
  // The mouse moved: the arrow shows and the time is noted. While the slide show runs and no
  // tool or question is on screen, the cursor hides 5 s after the mouse stopped.
  void reveiller_curseur();
  void gerer_curseur();
  // The logo screen for that many seconds (-32: the message screen), and the message screen.
  void afficher_logo(int secondes);
  void afficher_message();
  // The rectangle a slide show takes: the monitor, or, on a remote-controlled station, the
  // share of it that the placement asked ("top=", "left=", "height=", "width=" in per cent).
  void placer_fenetre_diapo();
  // The remote control's placement that the window took last (empty before any).
  const std::string& placement_applique() const { return placement_applique_; }
  MoteurDocument& moteur() { return m_; }

  // ---- modes and page format commands ----
  void BtnGrandDiaporamaClick();
  void BtnPetitDiaporamaClick();
  void BtnGrandeFenetreClick();
  void BtnPetiteFenetreClick();
  void lancer_diaporama(bool grand);
  void sortir_diaporama(bool grand);
  void placer_sur_ecran();
  void revenir_petite_fenetre();
  void changer_periode(int d);
  void BtnChronoClick();
  void PanelNoPageClick();
  void changer_taille_police(int d);
  void changer_interligne(int d);
  void changer_interligne_pct(int p);
  // The colour dialog on the page's background colour; confirmed, the document is laid out
  // again in it.
  void changeCouleur();
  // The page format as it stands kept for the class and in the model.
  void enregistrer_format();
  // The document settings window for the model.
  void BtnReglageClick();

  bool diaporama_en_cours = false, page_masquee = false;
  int tops = 0, compteur_poules = 0, compteur_classement = 0;
  int periode_poules = 2, periode_classement = 10;
  // The last position chosen for the small slide show (1..7).
  int position_petit_diaporama = 1;
  // The logo or message screen ends then (monotonic ms; 0: none).
  int64_t fin_logo = 0;
  // The logo screen's picture (a picture of the installation) and its transition banners.
  std::string chemin_logo;
  // Last mouse movement and last use of a tool window (monotonic ms).
  int64_t derniere_activite_souris = 0, derniere_utilisation_outils = 0;
  bool remise_en_page_demandee = false;
  int64_t heure_remise_en_page = 0;
  struct Rectangle {
    int haut = 0, gauche = 0, hauteur = 0, largeur = 0;
  } rect_memorise;

  // Brings the page number panel, the column grid and the picture in line with the engine.
  void rafraichir();

 private:
  void memoriser_fenetre_();
  MoteurDocument& m_;
  bool en_rafraichissement_ = false;
  // The page filled with its background (the blank before a turn) and, when blanked, its
  // header: shown instead of the engine's page until the engine shows one again.
  void remplir_fond();
  // On a display station the page takes the window's size (less the tools and the frame).
  void page_a_la_fenetre();
  std::unique_ptr<CanevasEnregistreur> ecran_masque_;
  std::unique_ptr<TFicheToolBar> barre_;
  // The placement text applied last (a remote-controlled station).
  std::string placement_applique_;
};

// The window of the run, made by installer_fenetre_documents (nullptr before).
Tfiche_imp* fenetre_documents();
// Makes the window and binds the document engine to it.
void installer_fenetre_documents();

}  // namespace valdore
