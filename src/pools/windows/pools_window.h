// The pools window TFichePoules: the window of the pools phase. Its content panel
// (PanelToutPoules) sits in the main window's pools page. Above the board: the phase summary
// (MemoPoules), the three gauges and the proposed-action button; on the right the buttons
// that open the phase's pop-up menus (progress, entry, pistes and referees, documents, HTML,
// web, help, ORIS, reduction, affiliation) and the display controls (search, zoom, layout,
// follow-up); in the middle the board of the round being fenced (pools/windows/pools_board.h)
// or, before it, the big composition button.
//
// Every command of the phase is reached from here: composition, the score entry grid, the
// choice of a bout and the match entry, lock and unlock, barrages (through the ranking),
// closing the round, redo and back, pistes and referees (services_arbitres, which tells the
// user when that part is not there), the documents (commande_document_poules) and the help.
// While one of its modal windows is open the program-wide modification flag is up, so that
// the main timer leaves received results queued until it closes.
//
// The content panel can also be shown detached, in this window of its own (the detach and
// attach buttons); the board then follows the results as it does in the pools tab.
//
// The board's times (follow-up, refresh delays) and the display-time counter come from the
// program's clock (platform/clock.h).
//
// One window lives for the run; installer_fenetre_poules makes it and fills the pools
// services' window port (start-up), so that the engine and the main window reach it.
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "pools/phase_summary.h"
#include "pools/windows/pools_board.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

// What the window asks of the layers above it (start-up fills them; each does nothing, or
// tells the user the part is not there, until then).
struct SuitesFenetrePoules {
  std::function<Panneau*()> page_poules;       // the main window's pools page
  std::function<void()> aller_accueil;         // the main window's home tab
  std::function<bool()> onglet_poules_montre;  // the selected tab is the pools tab
  std::function<void()> saisir_match_poule;    // the match entry window on a pool bout
  std::function<void()> ordre_equipes;         // the order of a team match of a pool
  std::function<void()> page_pistes;           // the pistes page of the main window
  std::function<void()> fenetre_reception;     // the window of received results
  std::function<void()> entrer_page_poules;    // re-enter the pools page (refresh)
};
void installer_suites_fenetre_poules(SuitesFenetrePoules suites);

// The helpers of team pools that stand on the team matches of the tables unit (the tables
// window fills them when it is installed; until then those items tell the user the part is
// not there).
struct EquipesPoulesFenetre {
  // Who starts in the current round (feminin or masculin; nil when not chosen): the round's
  // d_abord, chosen and stored when missing; with `informer` the choice is told.
  std::function<Alo*(bool informer)> qui_commence;
  // The draw of the low ranks of the team matches of the current round, reported in the help
  // window.
  std::function<void()> qui_est_1_4;
  // The caption of that item (it names 1-3 or 1-4 after the kind of teams).
  std::function<std::string()> legende_qui_1_4;
  // The team match of the bout between places i and j of a pool (its number given); nil
  // when none.
  std::function<Alo*(Alo* poule, int numero, int i, int j)> rencontre;
};
void installer_equipes_poules_fenetre(EquipesPoulesFenetre e);

// True unless the team match's fencer pair (tireur) holds both line-ups.
bool tireurs_non_definis(Alo* match);

class TFichePoules : public Fiche {
 public:
  TFichePoules();
  ~TFichePoules() override;

  Panneau PanelToutPoules{"PanelToutPoules"};
  Panneau PanelMemo{"PanelMemo"};
  Memo MemoPoules{"MemoPoules"};
  Panneau PanelJauges{"PanelJauges"};
  BoiteDessin ImageComplete{"ImageComplete"}, ImageBloquee{"ImageBloquee"},
      ImageVerifiee{"ImageVerifiee"};
  Panneau PanelActionProposee{"PanelActionProposee"};
  BoutonCommande BtnActionProposee{"BtnActionProposee"};
  Panneau PanelBoutons{"PanelBoutons"};
  BoutonCommande BtnDeroulement{"BtnDeroulement"}, BtnSaisie{"BtnSaisie"},
      BtnPistesArbi{"BtnPistesArbi"}, BtnDoc{"BtnDoc"}, BtnDocuments{"BtnDocuments"},
      BtnHTML{"BtnHTML"}, BtnWeb{"BtnWeb"}, BtnAide{"BtnAide"}, BtnORIS{"BtnORIS"},
      BitBtn1{"BitBtn1"}, BtnActualiser{"BtnActualiser"}, BtnCadenasInterro{"BtnCadenasInterro"},
      ImageReseau{"ImageReseau"}, BtnDetacher{"BtnDetacher"}, BtnRattacher{"BtnRattacher"};
  // The results of an auxiliary station waiting for the main computer's acknowledgement, in
  // the place of the progress button (which only a main station shows).
  Etiquette LabelSansAR{"LabelSansAR"};
  Panneau PanelRecherche{"PanelRecherche"};
  ZoneSaisie EditCherche{"EditCherche"};
  BoutonCommande BtnAvant{"BtnAvant"}, BtnArriere{"BtnArriere"}, BtnExpliRech{"BtnExpliRech"};
  Etiquette LabelTireurs{"LabelTireurs"}, LabelArbitres{"LabelArbitres"},
      LabelPoules{"LabelPoules"}, LabelEntite{"LabelEntite"};
  Panneau PanelModeAffi{"PanelModeAffi"};
  BoutonCommande BitBtnReduire{"BitBtnReduire"}, BitBtnAgrandir{"BitBtnAgrandir"},
      BtnReduireAinsi{"BtnReduireAinsi"}, BitBtn123{"BitBtn123"}, BitBtn1815{"BitBtn1815"},
      BtnZoomPlus{"BtnZoomPlus"}, BtnZoomMoins{"BtnZoomMoins"}, BtnRubriques{"BtnRubriques"},
      BtnUpTo{"BtnUpTo"}, BtnUp{"BtnUp"}, BtnDown{"BtnDown"}, BtnDownTo{"BtnDownTo"};
  CaseACocher CheckSuivi{"CheckSuivi"};
  Panneau PanelDeroulement{"PanelDeroulement"};
  BoutonCommande BtnConstitution{"BtnConstitution"};
  Panneau PanelFixe{"PanelFixe"};
  BoiteDessin PanelMobile{"PanelMobile"};

  Menu MenuDeroulement{"MenuDeroulement"}, MenuSaisie{"MenuSaisie"},
      MenuPistesArbi{"MenuPistesArbi"}, MenuDoc{"MenuDoc"}, MenuDocuments{"MenuDocuments"},
      MenuHTML{"MenuHTML"}, MenuWeb{"MenuWeb"}, MenuAide{"MenuAide"}, MenuORIS{"MenuORIS"},
      MenuReduction{"MenuReduction"}, MenuRubriques{"MenuRubriques"};

  PlateauPoules plateau;

  // ---- the operations other parts call ----
  void lancer_poules(bool accueil);
  void actualiser(bool reset, int reduction, bool effacer_recherche);
  void calcule_etat_poules();
  void affiche_etat_poules();
  void activer_menus();
  void maj_affiche_poules();
  void noter_poule_a_redessiner(int numero);
  // Frees the pools to redraw, the search hits and the boxes, clears the busy flag, forgets
  // the followed pool and the cached fencer lists (a competition opened, created or closed).
  void vider_listes_affichage();

  // ---- docking ----
  // Shown detached (in this window of its own) rather than in the main window's pools page;
  // the number of times it was shown so (its size is set the first time only).
  bool detachee = false;
  int nb_affichages_detaches = 0;
  // Puts the content panel where the detached flag says: docked, into the main window's
  // pools page, which is selected; detached, into this window, placed 40 pixels right of and
  // below the main window's corner and shown, the main window going back to its home tab.
  void detacher_ou_rattacher();
  // The detach and attach buttons: the flag inverted and the pools page set up again.
  void DetacherRattacher();
  // Whether the user sees the window's content: the main window's pools tab selected, or the
  // window shown detached.
  bool contenu_montre() const;

  // ---- refresh ----
  // The refresh button: the pools page entered again on a main station; elsewhere a refresh
  // requested (below).
  void BtnActualiserClick();
  // On a secondary station: the refresh button disabled, the time noted, the board rebuilt
  // from the files, or the pool data asked of the main computer when the competition was
  // opened from the network.
  void demander_actualisation();
  // Clock milliseconds of the last refresh request (JAMAIS for none).
  int64_t derniere_actualisation = PlateauPoules::JAMAIS;

  // ---- the fencers of the round's pools ----
  // One list per pool of the current round, in pool order, each a copy of the pool's
  // les_tir_feuille; built on first use and kept until forgotten (the window's own
  // composition, modification, redo and back, a full rebuild of the board, the lists
  // emptied). Nil outside the pools phase and during composition. The window owns it.
  Alo* TireursDesPoulesDuTour();
  // The same lists for any round, made anew (the caller frees the cells with
  // liberer_cellules_rec).
  Alo* EntitesDesPoulesDeCeTour(int tour) const;
  void oublier_tireurs_des_poules();

  // ---- the commands ----
  void commande_constitution();
  void commande_modification();
  void commande_classement(bool special);
  void BtnActionProposeeClick();
  void tout_modifiable_a_distance();
  void choisir_affiliation(int mode);
  void EditChercheChange();
  // Who starts in the current round, told (mixed teams).
  void QuiCommenceChoixClick();
  // The draw of which team takes the low positions in each team match of the round.
  void QuiEst1_4_choixClick();
  // The team sheet of a team match being fenced, chosen among the round's bouts.
  void Rencontreencours1Click();
  // Every caption again, in the language now chosen.
  void legendes();
  // The label of the results waiting for an acknowledgement, as the piste window's counts
  // step hands it (udp false: results go by file deposit and the label hides); shown only
  // on an auxiliary station that is not a display station.
  void afficher_sans_accuse(bool udp, const std::string& texte);
  // The ORIS button enabled exactly while an ORIS output is active (the set-up and every
  // periodic refresh read the ORIS settings again).
  void suivre_oris();

  // What the summary computed last.
  ResumePoules resume;
  JaugesPoules jauges;
  ActionProposee action = ActionProposee::aucune;
  // A menu item of the window by its component name (nullptr when none).
  ElementMenu* element(const std::string& nom) const;

 private:
  // The check marks of the HTML option items, as the competition has them.
  void cocher_html();
  // Runs a command that may open modal windows with the modification flag up; errors of
  // the command are shown to the user.
  void modal(const std::function<void()>& commande);
  void ouvrir_menu(BoutonCommande& b, Menu& m, int decalage);
  // The items of each pop-up menu: component name and caption key.
  struct Item {
    const char* nom;
    const char* cle;
  };
  void construire_panneaux();
  void relier_plateau();
  void relier_boutons_menus();
  void relier_boutons();
  void construire_menus();
  void remplir_menu(Menu& m, std::initializer_list<Item> items,
                    std::function<void(const std::string&)> action);
  void document_poules(const std::string& n);
  void construire_menus_deroulement();
  void construire_menus_documents();
  void construire_menus_publication();
  void construire_menus_aide_affichage();
  void disposer_boutons();
  void pistes(const std::function<void()>& f);
  bool premiere_fois_ = true;
  Alo* tireurs_des_poules_ = nullptr;
  int tour_tireurs_ = 0;
  // The menu items with the key of their caption, for the captions set again.
  std::vector<std::pair<ElementMenu*, std::string>> cles_menus_;
};

// The program's display-time counter: milliseconds spent building and redrawing the pools
// board, summed.
int64_t& temps_affichage_ms();

TFichePoules& fiche_poules_fenetre();
// Makes the window and fills the pools services' window port (start-up).
void installer_fenetre_poules();

}  // namespace valdore
