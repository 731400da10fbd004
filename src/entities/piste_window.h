// The piste table's window as the program's piste window: beside the table's own controls
// it holds the pistes' console with its splitter, the protocol panel, the buttons and menu
// of the pistes (adding pistes, connecting apparatus, starting and stopping bouts and
// simulations), the choices of when results go to the main computer, and the piste timer.
//
// The pistes subsystem does the work: every button and menu item here hands its name to the
// referee services (commande_piste) and each tick of the timer to tic_pistes.
#pragma once

#include "platform/clock.h"
#include "platform/combo_box.h"
#include "platform/memo.h"
#include "platform/menu.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

#include <string>

namespace valdore {

class TFicheEntites;

class CommandesPiste {
 public:
  explicit CommandesPiste(TFicheEntites& t);
  ~CommandesPiste();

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
      LabelSansAR{"LabelSansAR"}, LabelID{"LabelID"};
  ListeDeroulante ComboQuandEnvoyer{"ComboQuandEnvoyer"}, ComboID{"ComboID"};
  GroupeRadio RadioGroupTous{"RadioGroupTous"};
  Menu PopupMenuPistes{"PopupMenuPistes"};
  Minuterie TimerEntites{1000};
  // The protocol panel (a click chooses the apparatus protocol), the Cyrano error count, the
  // counters' reset buttons, the console's emptying and the stop of the simulation.
  Panneau PanelCyrano{"PanelCyrano"};
  Etiquette LabelErrCyrano{"LabelErrCyrano"};
  Bouton BtnClearErrorCyr{"BtnClearErrorCyr"}, ButtonRAZ{"ButtonRAZ"},
      BtnClearSansAR{"BtnClearSansAR"}, BtnViderConsole{"BtnViderConsole"},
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

 private:
  void construire_panneau_piste();
};

// Makes the piste table's window the piste window: console, splitter and protocol panel
// shown, placed at top 4, left 2, as wide as the screen less 10 and at most 800, the special
// panel's labels hidden, protocol 1.1 chosen, the captions set and the piste timer started.
void preparer_fenetre_pistes(TFicheEntites& t);
// The piste controls of the piste table's window, or nullptr.
CommandesPiste* commandes_piste(TFicheEntites& t);
// Their captions from the language texts.
void traduire_commandes_piste(CommandesPiste& p);

}  // namespace valdore
