// The window of the direct-elimination phase, TFicheTableaux. Its content panel
// (PanelToutTableaux) is docked into the tables page of the main window when the tables tab
// is opened (lancer_tableaux). From top to bottom: the phase buttons, each opening its pop-up
// menu (progress, entry, pistes and referees, documents, HTML, web, help, ORIS), the quick
// search and the display controls (zoom, font, reduce, adjust, expand, affiliation, scroll);
// the progress memo; the surface (PanelFixe holding PanelMobile) on which every series of
// tables is drawn as one bracket image in its own panel.
//
// A click on a bracket image acts on the icon under the mouse (enter the result, the relay
// order, lock or verify, the table menu, more or fewer tables, reduce, adjust, expand); the
// left button held drags the surface. The window follows the changes of the tables: every
// change announced through signaler_modification queues its series, which the periodic
// refresh (maj_affiche_tableaux, from the main timer) redraws alone.
//
// One instance for the run (fenetre_tableaux); installer_fenetre_tableaux (start-up) puts it
// behind the window entries of the tables services. Everything runs on the main thread.
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "tables/windows/bracket_image.h"
#include "tables/windows/quick_search.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

class TFicheTableaux : public Fiche {
 public:
  TFicheTableaux();
  ~TFicheTableaux() override;

  // ---- controls ----
  Panneau PanelToutTableaux{"PanelToutTableaux"};
  Panneau PanelBtnTableaux{"PanelBtnTableaux"};
  Bouton BtnDeroulement{"BtnDeroulement"}, BtnSaisie{"BtnSaisie"}, BtnPistesArbi{"BtnPistesArbi"},
      BtnDocuments{"BtnDocuments"}, BtnDoc{"BtnDoc"}, BtnHTML{"BtnHTML"}, BtnWeb{"BtnWeb"},
      BtnORIS{"BtnORIS"}, BtnAide{"BtnAide"}, BtnActualiser{"BtnActualiser"},
      BtnCadenasInterro{"BtnCadenasInterro"}, BtnExpliRech{"BtnExpliRech"},
      ImageReseau{"ImageReseau"};
  // The results of an auxiliary station waiting for the main computer's acknowledgement.
  Etiquette LabelSansAR{"LabelSansAR"};
  Panneau PanelActionProposee{"PanelActionProposee"};
  Bouton BtnActionProposee{"BtnActionProposee"};
  Panneau PanelRecherche{"PanelRecherche"};
  ZoneSaisie EditCherche{"EditCherche"};
  Bouton BtnAvant{"BtnAvant"}, BtnArriere{"BtnArriere"};
  Etiquette LabelTir{"LabelTir"}, LabelArbi{"LabelArbi"}, LabelQui{"LabelQui"};
  Panneau PanelModeAffi{"PanelModeAffi"};
  Bouton BtnZoomPlus{"BtnZoomPlus"}, BtnZoomMoins{"BtnZoomMoins"}, BtnPolice{"BtnPolice"},
      BitBtnReduire{"BitBtnReduire"}, BitBtnAjuster{"BitBtnAjuster"},
      BitBtnAgrandir{"BitBtnAgrandir"}, BtnRubriques{"BtnRubriques"}, BtnUpTo{"BtnUpTo"},
      BtnUp{"BtnUp"}, BtnDown{"BtnDown"}, BtnDownTo{"BtnDownTo"}, BtnLeftTo{"BtnLeftTo"},
      BtnLeft{"BtnLeft"}, BtnRight{"BtnRight"}, BtnRightTo{"BtnRightTo"};
  CaseACocher CheckSuivi{"CheckSuivi"};
  Memo MemoTableaux{"MemoTableaux"};
  Panneau PanelFixe{"PanelFixe"};
  Panneau PanelMobile{"PanelMobile"};

  Menu PopupMenuDeroulement{"PopupMenuDeroulement"}, PopupMenuSaisie{"PopupMenuSaisie"},
      PopupMenuPistes{"PopupMenuPistes"}, PopupMenuDocuments{"PopupMenuDocuments"},
      PopupMenuDoc{"PopupMenuDoc"}, PopupMenuHTML{"PopupMenuHTML"}, PopupMenuWeb{"PopupMenuWeb"},
      PopupMenuORIS{"PopupMenuORIS"}, PopupMenuAide{"PopupMenuAide"},
      PopupRubriques{"PopupRubriques"};

  // ---- one series on the surface ----
  struct Serie {
    std::unique_ptr<Panneau> panel;
    std::vector<std::unique_ptr<BoiteDessin>> bandes;
    ImageSuite image;
    bool dessinee = false;
  };
  // The series by their row (index 0 is series 1); empty slots for series without a table.
  const std::vector<std::unique_ptr<Serie>>& series() const { return series_; }

  // ---- operations ----
  // Full redraw: mode 0 expand, 1 reduce, 3 adjust, -1 keep; the search emptied first when
  // asked. Nothing while a drawing runs.
  void redessiner(int mode, bool effacer_recherche);
  // One series (from 1) drawn again with the mode; its panel resized.
  void dessiner_serie(int suite, int mode);
  // A table changed (match -1: the whole table): its series is redrawn at the next tick and
  // the match followed.
  void signaler_modification(Alo* nom_tableau, int numero);
  // The periodic refresh (main timer).
  void maj_affiche_tableaux();
  void raz_affichage();
  void actualiser();
  bool ActualiserSiBesoin();
  // The tables tab opened: captions, visibility, the tables data, the progress, the content
  // docked into the main window's tables page.
  void lancer_tableaux(bool aller_accueil);
  // The state of the phase commands (from the formula's phase).
  void maj_boutons_etat();
  // The progress text shown in the memo (at most once every 2 s).
  void maj_memo_tableaux();
  // Bout entry by match code.
  void saisieMatchesClick();
  // Every caption again, in the language now chosen (buttons, menu items, the progress).
  void legendes();
  // The label of the results waiting for an acknowledgement, as the piste window's counts
  // step hands it (udp false: results go by file deposit and the label hides); shown only on
  // an auxiliary station.
  void afficher_sans_accuse(bool udp, const std::string& texte);
  // The ORIS button enabled exactly while an ORIS output is active (the set-up and every
  // periodic refresh read the ORIS settings again).
  void suivre_oris();

  // A press of the left button at a point of a series image (image pixels).
  void clic_image(int suite, int x, int y);
  // Dragging the surface (surface pixels relative to PanelFixe).
  void souris_bas_surface(int x, int y);
  void souris_deplacee(int x, int y);
  void souris_haut();

  // ---- quick search ----
  void EditChercheChange();
  void BtnAvantClick();
  void BtnArriereClick();
  // Draws the outlines again: only the bands holding a box whose outline changed are
  // repainted.
  void surligner_matchs();
  // Scrolls the surface to a match (or to the series when none) (automatic: the follow).
  void montrer_match(bool automatique, const std::string& code, int suite);
  const ResultatRecherche& recherche() const { return recherche_; }
  const std::map<std::string, Couleur>& surlignes() const { return surlignes_; }
  // The number of band repaints asked since the window was made (for the tests and benches).
  long long repeints() const { return repeints_; }

  // ---- state ----
  int niveau_affiliation() const { return niveau_affiliation_; }
  void choisir_niveau_affiliation(int niveau);
  const std::string& match_suivi() const { return suivi_; }
  int derniere_serie_modifiee() const { return derniere_modifiee_; }
  const std::vector<int>& series_en_attente() const { return en_attente_; }
  // The window font (zoom and font choice).
  const Police& police_fenetre() const { return police_; }
  void changer_taille_police(bool plus);
  void arranger_series();

  // The handlers of the icons of a bracket image.
  void verrouiller_match(const std::string& code);
  void menu_tableau(Alo* nom);
  void nomspistes1Click();

 private:
  void construire();
  void construire_menus();
  // The affiliation menu's items (made, or only captioned again).
  void construire_menu_rubriques(bool legendes_seules);
  void montrer_popup(Menu& m, Bouton& b);
  // The model submenus of the documents menu listed again from the model files of their
  // type, before the menu opens.
  void maj_menus_modeles();
  // The live-video items: their captions and the tick of the current choice.
  void maj_menu_video();
  // Live-video addresses: 0 edit the table of the pistes' addresses, 1 use them, 2 not.
  void video_live(int action);
  BoiteDessin& bande(Serie& s, int b, int suite);
  void dimensionner(Serie& s, int suite);
  void repeindre_code(const std::string& code);
  void defiler(int dx, int dy, bool absolu_x, bool absolu_y);
  void placer_mobile(int gauche, int haut);
  OptionsImage options_image() const;
  bool meme_arret(const std::string& a, const std::string& b) const;
  void pas_occurrence(bool avant);
  void pistes_heures(bool verifier, Alo* nom);

  std::vector<std::unique_ptr<Serie>> series_;
  std::vector<std::unique_ptr<Serie>> a_liberer_;
  std::vector<int> en_attente_;
  ResultatRecherche recherche_;
  std::map<std::string, Couleur> surlignes_;
  std::string suivi_;
  int suivi_serie_ = 0;
  bool suivi_en_attente_ = false;
  int64_t t_modification_ = 0, t_redessin_ = 0, t_auto_ = 0, t_manuel_ = 0, t_clic_ = 0,
          t_memo_ = 0;
  bool en_dessin_ = false, en_arrangement_ = false;
  int niveau_affiliation_ = 1;
  int derniere_modifiee_ = 1;
  bool glisse_ = false;
  int x_glisse_ = 0, y_glisse_ = 0, gauche_glisse_ = 0, haut_glisse_ = 0;
  Police police_;
  long long repeints_ = 0;
  std::string memo_affiche_;
  bool place_ = false;
  bool menus_faits_ = false;
};

// The window of the run (made on first use).
TFicheTableaux& fenetre_tableaux();
// Puts the window behind the tables services' window entries (start-up), and the team
// matches behind the team-pool items of the pools window.
void installer_fenetre_tableaux();
// Who starts in the current round of team pools (the pools window's item): the round's
// d_abord, asked (drawn under the official rules) and stored when the round has none, then
// told; with `informer` a stored choice is told too. Nil outside the pools phase, during the
// composition, or when the choice was cancelled.
Alo* qui_commence_poules(bool informer);

}  // namespace valdore
