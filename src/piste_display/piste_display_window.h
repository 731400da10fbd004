// The piste display program's main window (first slice): its caption, the tool panel with
// the menu button, the screen picture (for now the title screen: black with the program's
// title), and the pop-up menu with its Quit item.
#pragma once

#include "platform/form.h"
#include "platform/menu.h"
#include "platform/simple_controls.h"

#include <string>

namespace valdore {

class Canevas;

class TFicheEcranPiste : public Fiche {
 public:
  TFicheEcranPiste();
  ~TFicheEcranPiste() override;

  // "Lumora 1.4 - 8/3/2022".
  static std::string titre_programme();

  // Start-up of the window: the caption, then the captions of the controls.
  void Initialiser();
  // The caption: program title, computer name, local addresses, reception port (or "no
  // reception port") and the display selector's session code when one is set.
  void TitreFenetre();

  int port_udp = -1;
  std::string code_session;

  Panneau PanelTools{"PanelTools"};
  Bouton BtnMenu{"BtnMenu"};
  BoiteDessin ImageEcran{"ImageEcran"};
  Menu PopupMenu1{"PopupMenu1"};
  ElementMenu* Quitter1 = nullptr;

  // Pops the menu up below the menu button.
  void BtnMenuClick();

 private:
  void dessiner_ecran(Canevas& c);
};

}  // namespace valdore
