// The referee assignment window TAffectationArbi (form "AffectationArbi") and its choice
// dialog TAffectArbiChoixTableaux.
//
// The window holds a working copy of the assignment of the pools of one round or of the bouts
// of chosen tables (assignment_data.h), shows it in two grids (pools or bouts, referees), lets
// the user set the criteria, assign by hand, undo and redo, balance roles, remove conflicts,
// run the automatic search (its worker gets a copy of the data; the window's one-second timer
// shows the ten best states and goes on phase by phase), keep solutions, write reports, and on
// closing writes the accepted assignment back into the pools and bouts.
//
// One instance for the run, made on first use. The subsystem reaches it through the seam of
// referees_pistes/assignment_window_seam.h that installer_fenetre_affectation_arbitres() fills
// (start-up).
#pragma once

#include "lang/values.h"
#include "platform/check_box.h"
#include "platform/clock.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"
#include "platform/string_grid.h"
#include "platform/track_bar.h"
#include "referees_pistes/assignment_search.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

// The pools (first, last) or the tables of an opening.
struct ChoixAffectation {
  bool accepte = false;
  int premiere = 0, derniere = 0;
  std::vector<Alo*> tableaux;
};

class TAffectArbiChoixTableaux : public Fiche {
 public:
  TAffectArbiChoixTableaux();
  Etiquette LabelDe{"LabelDe"}, LabelA{"LabelA"}, LabelTab{"LabelTab"};
  ZoneSaisie EditDe{"EditDe"}, EditA{"EditA"};
  BoiteListe ListeTableaux{"ListeTableaux"};
  BoutonCommande BtnOk{"BtnOk"}, BtnAnnuler{"BtnAnnuler"};
  // Pool mode: the range of the round's pools; table mode: the active tables chosen.
  ChoixAffectation choisir_tableaux_ou_poules(bool poules, int tour);

 private:
  bool poules_ = true;
  int nb_poules_ = 0;
  std::vector<Alo*> tableaux_;
};

class TAffectationArbi : public Fiche {
 public:
  TAffectationArbi();
  ~TAffectationArbi() override;

  // Opens the window (asks the pools or tables first).
  void affecter_arbitres(bool poules, int tour, Alo* tableau);
  // Opens it for those pools, or those tables (the choice already made).
  void ouvrir_poules(int tour, int premiere, int derniere);
  void ouvrir_tableaux(const std::vector<Alo*>& tableaux);
  // The table alone, or with the other tables starting with it when the user takes them.
  std::vector<Alo*> tableaux_meme_depart(Alo* tableau);

  // ---- controls ----
  Menu MenuPrincipal{"MainMenu"};
  ElementMenu* MenuArbitres = nullptr;
  ElementMenu* AjoutDes = nullptr;
  ElementMenu* AjoutDispo = nullptr;
  ElementMenu* AjoutTous = nullptr;
  ElementMenu* AjoutUn = nullptr;
  ElementMenu* AjoutTabPred = nullptr;  // hidden
  ElementMenu* TransferPred = nullptr;  // hidden
  ElementMenu* AjoutGauche = nullptr;
  ElementMenu* SupprUn = nullptr;
  ElementMenu* SupprTous = nullptr;
  ElementMenu* Defaire = nullptr;
  ElementMenu* MenuAfficher = nullptr;
  ElementMenu* AfficherAffiliation = nullptr;  // the heading of the three
  ElementMenu* AfficherChamp[3] = {nullptr, nullptr, nullptr};
  ElementMenu* MenuHeures = nullptr;
  ElementMenu* IndiquerPeriode = nullptr;
  ElementMenu* MenuDocument = nullptr;
  ElementMenu* Matchesetarbitres1 = nullptr;
  ElementMenu* Arbitresetmatches1 = nullptr;
  ElementMenu* Statistics1 = nullptr;
  ElementMenu* ArbitresAyantPeu = nullptr;
  ElementMenu* Printatableau1 = nullptr;  // match mode only

  Panneau PanelCriteres{"PanelCriteres"};
  // Its five sub-panels: the affiliation levels, group A, the zones of the one table, the
  // other criteria and the hour filter. Greyed and disabled while the search layout is shown.
  Panneau PanelTrackNat{"PanelTrackNat"}, PanelTrackGroupes{"PanelTrackGroupes"};
  Panneau PanelTrackQuarts{"PanelTrackQuarts"}, PanelTrackAutres{"PanelTrackAutres"};
  Panneau PanelCheckHoraire{"PanelCheckHoraire"};
  Etiquette LabelTirArbi{"LabelTirArbi"}, Label4nations{"Label4nations"};
  BoutonCommande BtnChgeMode4Nat{"BtnChgeMode4Nat"}, BtnChgeModeGroupes{"BtnChgeModeGroupes"};
  BoutonCommande BtnChgeModeQuarts{"BtnChgeModeQuarts"}, BtnQuiEstNeutre{"BtnQuiEstNeutre"};
  // The captions of the group and zone mode buttons.
  Etiquette LabelGpeOuPas{"LabelGpeOuPas"}, LabelQuartOuPas{"LabelQuartOuPas"};
  // The criteria bars (track bars from 0 to their Max).
  static constexpr int nb_barres = 11;
  std::unique_ptr<BarreDeSuivi> barres[nb_barres];
  std::unique_ptr<Etiquette> libelles[nb_barres], valeurs[nb_barres];

  Etiquette LabelRemplissage{"LabelRemplissage"}, LabelNbArbi{"LabelNbArbi"},
      EditNbArbiParMatch{"EditNbArbiParMatch"};
  Memo MemoEtatEnCours{"MemoEtatEnCours"};
  BoutonCommande BtnAffecterArbi1{"BtnAffecterArbi1"},
      BtnAffecterArbiParPhase{"BtnAffecterArbiParPhase"};
  BoutonCommande btnClearAll{"btnClearAll"}, btnClearPhase{"btnClearPhase"},
      BtnAjouterSol{"BtnAjouterSol"};
  BoutonCommande BtnParcourir{"BtnParcourir"}, BtnEquilibrerRoles{"BtnEquilibrerRoles"},
      BtnChangeRoles{"BtnChangeRoles"};
  BoutonCommande BtnSupprConflit{"BtnSupprConflit"}, BtnAnalyser{"BtnAnalyser"};
  BoutonCommande BtnUndo{"BtnUndo"}, BtnRedo{"BtnRedo"}, BtnArbiPlus{"BtnArbiPlus"},
      BtnArbiMoins{"BtnArbiMoins"};
  // The undo and redo buttons: three of each, in three places of the window.
  BoutonCommande BtnUndo2{"BtnUndo2"}, BtnRedo2{"BtnRedo2"}, BtnUndo3{"BtnUndo3"},
      BtnRedo3{"BtnRedo3"};
  CaseACocher CheckIncludeVideo{"CheckIncludeVideo"}, CheckHoraires{"CheckHoraires"};
  Etiquette LabelDeA{"LabelDeA"};
  BoutonCommande BtnAjouterDes2{"BtnAjouterDes2"}, BtnSupprUnArbi{"BtnSupprUnArbi"};
  BoutonCommande BtnAvecAffecteManuelle{"BtnAvecAffecteManuelle"},
      BtnSansAffecteManuelle{"BtnSansAffecteManuelle"};
  BoutonCommande PrendreArbitreSel{"PrendreArbitreSel"}, PrendreArbitreVideo{"PrendreArbitreVideo"};
  BoutonCommande Enlever1{"Enlever1"}, Enlever2{"Enlever2"}, Enlever3{"Enlever3"},
      EnleverVideo{"EnleverVideo"};
  // btnDelMatchArbi1 .. 8: the selected referee taken off its 1st .. 8th pool or bout.
  std::unique_ptr<BoutonCommande> BtnsDelMatchArbi[8];
  Etiquette LabelSolutionInfo{"LabelSolutionInfo"};
  GrilleTexte StringGridMatches{"StringGridMatches"}, StringGridArbi{"StringGridArbi"};
  // The status bar: a row of five panels. 0 the pools or bouts to assign, 1 the referees of
  // the list (and of group A), 2 the pistes, 3 the hours, 4 the neutrality remark of the
  // selected referee.
  Panneau StatusBar{"StatusBar"};
  Etiquette StatusPanel0{"StatusPanel0"}, StatusPanel1{"StatusPanel1"},
      StatusPanel2{"StatusPanel2"};
  Etiquette StatusPanel3{"StatusPanel3"}, StatusPanel4{"StatusPanel4"};

  // The referee order, the groups A/B and the zones of the one table.
  ListeDeroulante ComboOrdre{"ComboOrdre"};
  BoutonCommande BtnTrierArbitres{"BtnTrierArbitres"};
  Panneau PanelGroupe{"PanelGroupe"};
  Etiquette LabelExpliGroupe{"LabelExpliGroupe"};
  BoutonCommande BtnGpeA{"BtnGpeA"}, BtnGpeB{"BtnGpeB"}, BtnGpe0{"BtnGpe0"},
      BtnSuppGroupes{"BtnSuppGroupes"};
  Panneau PanelQuart{"PanelQuart"};
  Etiquette LabelExpliNoQuart{"LabelExpliNoQuart"}, LabelChoixQuart{"LabelChoixQuart"};
  std::unique_ptr<BoutonCommande> BoutonsZone[9];  // Button0 .. Button8
  BoutonCommande BtnSuppNoQuart{"BtnSuppNoQuart"}, BtnChoixQuart{"BtnChoixQuart"};

  // The search layout.
  Panneau PanelExecution{"PanelExecution"};
  Etiquette LabelNoArbitre{"LabelNoArbitre"}, LabelNumEssai{"LabelNumEssai"},
      LabelTitreExec{"LabelTitreExec"};
  BoutonCommande BtnStartAffect{"BtnStartAffect"}, BtnPauseAffect{"BtnPauseAffect"},
      BtnCancelAffecte{"BtnCancelAffecte"};
  BoutonCommande BtnPhaseSuivante{"BtnPhaseSuivante"}, BtnAddSolutions{"BtnAddSolutions"};
  std::unique_ptr<CaseACocher> CheckBoxes[10];
  std::unique_ptr<Etiquette> LabelsRemp[10];
  std::unique_ptr<Memo> Memos[10];
  std::unique_ptr<BoutonCommande> BtnsAnalyser[10];  // BtnAnalyser0 .. 9: the detailed analysis

  // The solutions browsing.
  Panneau PanelParcours{"PanelParcours"};
  Etiquette LabelIndiceSol{"LabelIndiceSol"};
  BoutonCommande btn_prem{"btn_prem"}, btn_prev{"btn_prev"}, btn_suiv{"btn_suiv"},
      btn_der{"btn_der"};
  BoutonCommande btn_del_sol{"btn_del_sol"}, BtnEditSolution{"BtnEditSolution"},
      btnAnnulerParcourir{"btnAnnulerParcourir"};

  Minuterie TimerArbitres{1000};

  // ---- the data, read by the tests ----
  const ContexteAffect& contexte() const { return ctx_; }
  const EtatAffect& etat_courant() const { return courant_; }
  const std::vector<EtatAffect>& solutions() const { return solutions_; }
  size_t nb_undo() const { return undo_.size(); }
  bool recherche_en_cours() const { return recherche_.en_cours(); }
  // Waits for the search's worker (tests); the timer then continues.
  void attendre_recherche() { recherche_.attendre(); }
  // The seed of the next search's worker.
  void fixer_graine(uint64_t g) { graine_ = g; }

  // Commands (the handlers of the buttons, menus and timer).
  void prendre_arbitre(bool video);
  void enlever_arbitre_n(int slot);
  void lancer_affectation_auto(bool phase_par_phase);
  void tic_recherche();
  // The multi-selection dialog over the present referees; the chosen ones join the list.
  void ajouter_des_arbitres();
  // The period dialog; then the hour filter.
  void indiquer_periode();
  // Rows without an hour, or outside the period, are left aside while CheckHoraires is checked.
  void appliquer_filtre_horaire();
  // The entity search dialog again and again; each referee chosen joins the list.
  void ajouter_un_arbitre();
  // The selected referee's group ('A', 'B' or 0) and zone (0 clears it; at most D).
  void fixer_groupe(char g);
  void fixer_zone_arbitre(int z);
  // The current state evaluated in the detailed mode, its analysis in the help window.
  void analyser_en_detail();
  // Manual assignment on (after the directorate's authorisation in the official-rules mode)
  // or off.
  void basculer_manuel(bool oui);
  const std::string& ordre_arbitres() const { return ordre_; }

 private:
  void construire();
  void construire_menus();
  void construire_panneau_criteres();
  void construire_actions();
  void construire_barre_etat();
  void construire_zones_groupes();
  void construire_grilles();
  void construire_execution();
  void construire_parcours();
  void relier_liste_arbitres();
  void relier_grille_arbitres();
  void relier_affectation();
  void relier_manuel_et_modes();
  void relier_solutions();
  void relier_recherche_et_rapports();
  void preparer_ouverture();
  bool verifier_heures_pistes();
  void textes_fenetre();
  void disposer_fenetre(bool edition, bool parcours);
  // The criteria panel enabled (edit and browse layouts) or greyed and disabled (search
  // layout): its sub-panels in the colour of buttons or gray, those shown stacked.
  void activer_criteres(bool on);
  void placer_panneaux_criteres();
  void remplir_grille_matches();
  void maj_cellules_ligne(int i);
  void remplir_grille_arbitres();
  void ajouter_arbitres(const std::vector<int>& indices);
  int evaluer_et_afficher();
  void maj_boutons_affectation();
  void maj_barre_etat();
  // The rows to assign, and the lines of the finished rows and of those outside the period
  // when there are some.
  std::string texte_statut() const;
  // After an opening: the attention about rows without hour, then the referees to add.
  void premiere_activation();
  void lire_barres();
  // The default positions of the bars premiere..derniere (0-3 levels, 4 group, 5 zone, ...).
  void placer_barres_defaut(int premiere, int derniere);
  // Referees may hold several nations here (four-nation mode when the competition says nothing).
  bool quatre_nations_probable() const;
  void pousser_undo();
  void defaire();
  void refaire();
  void nouvel_etat(EtatAffect e);
  int arbitre_selectionne(bool dire);
  int ligne_selectionnee(bool dire);
  void fixer_nb_arbitres(int n);
  void changer_nb_arbitres(int delta);
  void demarrer_run(bool phase_suivante);
  void sortir_execution(bool parcourir);
  void ajouter_solutions_cochees();
  // "add to solution list" shown while some ranked state is picked.
  void maj_bouton_solutions();
  void afficher_solution();
  bool fermeture_demandee();
  void fermer_et_ecrire();
  std::string texte_ligue() const;
  // The largest division the single table allows (2, 4, 8), 0 when quarters are not offered.
  int division_max() const;
  void changer_division(int d);
  void remplir_ordres();
  std::vector<int> ordonner(const std::vector<int>& liste) const;
  void afficher_neutralite(int arbitre);
  void maj_zones();
  void maj_menus_tableau_precedent();
  // The referee-grid removal buttons for the referee of that grid row.
  void maj_boutons_grille_arbitres(int ligne);
  void enlever_de_la_ligne_k(int k);

  ContexteAffect ctx_;
  Alo* tableau_seul_ = nullptr;  // the one table of an opening, when only one
  EtatAffect courant_, initial_, depart_recherche_;
  std::vector<EtatAffect> undo_, redo_, solutions_;
  size_t indice_solution_ = 0;
  RechercheAffectation recherche_;
  bool auto_ = false, parcours_ = false, fermer_apres_arret_ = false, phase_par_phase_ = false;
  bool passer_phase_ = false, manuel_ = false, ecrire_ = false, premiere_activation_ = false,
       ouverte_ = false;
  int periode_de_ = -1, periode_a_ = -1;  // the period's bounds in minutes; -1 does not limit
  int champ_affiche_ = 0, total_ouverture_ = 0, numero_ = 0;
  uint64_t graine_ = 0;
  Alea alea_;
  std::string ordre_ = "ordre_alpha";
  std::vector<std::string> ordres_combo_;  // the order of each item of ComboOrdre
  bool manuel_autorise_ = false;
  bool place_sur_principale_ = false;  // the window took the main window's place (once a run)
  Alo* competition_vue_ = nullptr;     // the competition of the last opening
};

TAffectationArbi& fiche_affectation_arbitres();
// Puts the window behind the subsystem's seam (start-up).
void installer_fenetre_affectation_arbitres();

}  // namespace valdore
