// The piste table's window as the program's piste window: beside the table's own controls
// it holds the pistes' console with its splitter, the protocol panel, the buttons and menu
// of the pistes (adding pistes, connecting apparatus, starting and stopping bouts and
// simulations), the choices of when results go to the main computer, and the piste timer.
//
// The pistes subsystem does the work: every button and menu item here hands its name to the
// referee services (commande_piste) and each tick of the timer to tic_pistes (the "CHAT"
// button alone asks the network services for the chat window); the subsystem
// shows what it has to show through the window's view (referees_pistes/piste_table_view.h),
// which the window attaches to its table while it lives.
#pragma once

#include "entities/entity_table.h"
#include "platform/clock.h"
#include "platform/combo_box.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"
#include "referees_pistes/piste_table_view.h"

#include <string>

namespace valdore {

class CommandesPiste : public TFicheEntites::Extension, public VueTablePistes {
 public:
  explicit CommandesPiste(TFicheEntites& t);
  ~CommandesPiste() override;

  TFicheEntites& table;
  Panneau PanelConsolePiste{"PanelConsolePiste"};
  Memo ConsolePiste{"ConsolePiste"};
  Panneau SplitterPiste{"SplitterPiste"};
  Panneau PanelProtocole{"PanelProtocole"};
  Panneau PanelBtnPistes{"PanelBtnPistes"};
  Bouton BtnAjouterPiste{"BtnAjouterPiste"}, BtnVoir{"BtnVoir"}, BtnCon{"BtnCon"},
      BtnDecon{"BtnDecon"}, BtnLancerPistesSelect{"BtnLancerPistesSelect"},
      Check1par_s{"Check1par_s"}, BtnMenuPistes{"BtnMenuPistes"};
  Etiquette LabelFini{"LabelFini"}, LabelEnvoyer{"LabelEnvoyer"}, LabelRecus{"LabelRecus"},
      LabelSansAR{"LabelSansAR"}, LabelID{"LabelID"}, LabelModeEnvoi{"LabelModeEnvoi"};
  ListeDeroulante ComboQuandEnvoyer{"ComboQuandEnvoyer"}, ComboID{"ComboID"};
  GroupeRadio RadioGroupTous{"RadioGroupTous"};
  Menu PopupMenuPistes{"PopupMenuPistes"};
  Minuterie TimerEntites{1000};
  // The protocol panel (a click chooses the apparatus protocol), the Cyrano error count, the
  // counters' reset buttons, the console's emptying and the stop of the simulation.
  Panneau PanelCyrano{"PanelCyrano"};
  Etiquette LabelErrCyrano{"LabelErrCyrano"};
  // The console goes white by SpeedBtnBlanc or a click in it. "CHAT" opens the chat of the
  // stations, as the reception window's button does (the network services' one way).
  Bouton BtnClearErrorCyr{"BtnClearErrorCyr"}, ButtonRAZ{"ButtonRAZ"},
      BtnClearSansAR{"BtnClearSansAR"}, BtnViderConsole{"BtnViderConsole"},
      SpeedBtnBlanc{"SpeedBtnBlanc"}, BtnChat{"BtnChat"},
      ArreterSimuAppareils{"ArreterSimuAppareils"};
  // The status panel of the selected piste, its buttons and the menu of that piste.
  Panneau PanelUnePiste{"PanelUnePiste"}, PanelUnePisteBtn{"PanelUnePisteBtn"};
  Etiquette LabNomPiste{"LabNomPiste"}, LabelNomPoulTab{"LabelNomPoulTab"},
      LabelTireurs{"LabelTireurs"}, LabelErreur{"LabelErreur"},
      LabelDureeInactif{"LabelDureeInactif"}, LabelEtatPiste{"LabelEtatPiste"};
  Bouton BtnLeftTo{"BtnLeftTo"}, BtnLeft{"BtnLeft"}, BtnRight{"BtnRight"}, BtnRightTo{"BtnRightTo"},
      BtnMenuCettePiste{"BtnMenuCettePiste"};
  Menu PopupMenu2{"PopupMenu2"};

  // The menu item of that name, or nullptr.
  ElementMenu* element(const std::string& nom) const { return PopupMenuPistes.trouver(nom); }

  // The view of the pistes subsystem.
  void afficher_panneau_piste(const EtatPanneauPiste& p) override;
  void cacher_panneau_piste() override { PanelUnePiste.fixer_visible(false); }
  void effacer_etat_appareil() override { LabelEtatPiste.fixer_legende(""); }
  void ecrire_console(const std::vector<LigneConsolePiste>& lignes) override;
  void colorer_console(Couleur fond) override { ConsolePiste.fixer_couleur(fond); }
  void vider_console() override { ConsolePiste.vider(); }
  void afficher_erreurs_cyrano(int n) override;
  void afficher_protocole(const std::string& legende, Couleur couleur) override;
  void montrer_arret_simulation(bool visible) override {
    ArreterSimuAppareils.fixer_visible(visible);
  }
  bool prendre_choix_tous() override;
  int identifiant_choisi() const override { return ComboID.indice(); }
  void cocher_element(const std::string& nom, bool coche) override;
  void montrer_element(const std::string& nom, bool visible) override;
  bool est_element_cette_piste(const std::string& nom) const override {
    return PopupMenu2.trouver(nom) != nullptr;
  }
  void activer_element_cette_piste(const std::string& nom, bool actif) override;
  void afficher_compteurs_envoi(bool visibles, const std::string& termines,
                                const std::string& sans_accuse, bool effacer_visible) override;
  void afficher_mode_envoi(const std::string& legende) override;
  void afficher_recus(const std::string& legende) override;

 private:
  void construire_panneau_piste();
  void ranger_compteurs();
};

// Makes the piste table's window the piste window: console, splitter and protocol panel
// shown, placed at top 4, left 2, as wide as the screen less 10 and at most 800, the special
// panel's labels hidden, protocol 1.1 chosen, the captions set and the piste timer started.
// Installed behind the table windows' seam (installer_fenetre_table_pistes) by
// installer_fenetres_pistes.
void preparer_fenetre_table_pistes(TFicheEntites& t);
// The piste controls of the piste table's window, or nullptr.
CommandesPiste* commandes_piste(TFicheEntites& t);
// Their captions from the language texts.
void traduire_commandes_piste(CommandesPiste& p);

}  // namespace valdore
