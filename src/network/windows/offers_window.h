// The window of the offers of running stations (TFicheChoixCompeUDP): one row per offer
// received since the last request (computer, address:port and the offer's arguments), the
// newest first. Opened modally after a common-data request; the rows fill in as the answers
// arrive. Joining a competition happens from the home page, so OK and a double click only
// close it.
#pragma once

#include "network/discovery.h"
#include "platform/clock.h"
#include "platform/command_buttons.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheChoixCompeUDP : public Fiche {
 public:
  explicit TFicheChoixCompeUDP(Decouverte& decouverte);
  ~TFicheChoixCompeUDP() override;

  Panneau PanelHaut{"PanelHaut"}, PanelBas{"PanelBas"};
  Etiquette LabelTitre{"LabelTitre"};
  BoiteListe ListBox1{"ListBox1"};
  BoutonCommande BtnAnnuler{"BtnAnnuler"}, BtnOK{"BtnOK"};

  // The rows made again from the offers (the discovery adds them as answers arrive).
  void actualiser();
  // The common-data request broadcast, then the window shown modally.
  void choisir();

 private:
  Decouverte& decouverte_;
};

}  // namespace valdore
