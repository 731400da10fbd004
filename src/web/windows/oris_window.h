// The ORIS settings window (TFicheORIS): the UDP channel (the ORIS computer's address and
// port) and the files channel (the folder the files are dropped in), each switched on by
// its button, the other channel's panel folding away while one is active, and the menu of
// the UDP block size. The settings are web/oris_settings.h.
#pragma once

#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"

#include <functional>

namespace valdore {

class TFicheORIS : public Fiche {
 public:
  TFicheORIS();

  Menu MainMenu1{"MainMenu1"};
  ElementMenu *Blocksize1 = nullptr, *N320001 = nullptr, *N160001 = nullptr, *N80001 = nullptr;
  Panneau PanelORIS_UDP{"PanelORIS_UDP"}, PanelORIS_Files{"PanelORIS_Files"},
      PanelCompteurs{"PanelCompteurs"};
  Etiquette LabelIP{"LabelIP"}, LabelPort{"LabelPort"}, LabelORIS_UDPisON{"LabelORIS_UDPisON"},
      Label3{"Label3"}, LabelExemples{"LabelExemples"}, LabelOK{"LabelOK"},
      LabelOKsvg{"LabelOKsvg"}, LabelCompteurs{"LabelCompteurs"};
  ZoneSaisie Edit_IP_ORIS{"Edit_IP_ORIS"}, EditPortORIS{"EditPortORIS"},
      EditRepertoire{"EditRepertoire"}, EditRepertoireSVG{"EditRepertoireSVG"};
  ZoneSaisie EditNoStartList{"EditNoStartList"}, EditNoResult{"EditNoResult"},
      EditNoPoolResult{"EditNoPoolResult"}, EditNoFinalStanding{"EditNoFinalStanding"};
  BoutonCommande BtnActiverORIS_UDP{"BtnActiverORIS_UDP"}, BtnActiverOrisFILE{"BtnActiverOrisFILE"},
      ButtonSynchro{"ButtonSynchro"}, ButtonModifier{"ButtonModifier"};

  // After each change of state: the main window's switch and the ORIS buttons of the pools
  // and tables windows follow (set by start-up).
  std::function<void()> etat_change;

  // Shows the window, its fields loaded from the competition.
  void montrer_fiche();
  // The panels' heights: the inactive channel's panel folds while the other is active.
  void tailler_panneaux();

 private:
  void construire();
  void FormActivate();
  void FormClose();
  void BtnActiverORIS_UDPClick();
  void BtnActiverOrisFILEClick();
  void fixer_taille_bloc(int taille);
  void editer_udp(bool editable);
  void editer_dossiers(bool editable);
  void desactiver_fichiers();
  void effets();
};

// The run's window.
TFicheORIS& fenetre_oris_programme();
// Registers the window with the web services (start-up): the ORIS commands open it.
void installer_fenetre_oris(std::function<void()> etat_change);

}  // namespace valdore
