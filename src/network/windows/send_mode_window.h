// The sending-mode dialog of an auxiliary station (TFicheModeEnvoi): how its results reach the
// main computer, as files deposited in the main computer's results folder or as datagrams
// to the main computer's address and port. The first showing of the run takes the mode from
// the options and the address from the competition (written there by the main computer);
// later showings keep what was chosen. OK checks the address (an attention dialog names the
// fault and the dialog stays open), sets the mode, announces the station to the main
// computer and stores the choice in the options.
#pragma once

#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/radio_group.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheModeEnvoi : public Fiche {
 public:
  TFicheModeEnvoi();

  GroupeRadio RadioGroupMode{"RadioGroupMode"}, RadioGroupDirect{"RadioGroupDirect"};
  Etiquette LabelDepot{"LabelDepot"}, LabelUDP{"LabelUDP"}, LabelIP{"LabelIP"},
      LabelPort{"LabelPort"};
  ZoneSaisie EditIp{"EditIp"}, EditPort{"EditPort"};
  BoutonCommande Button1{"Button1"};

  // Shown modally; the modal result is OK once a mode was taken.
  int choisir();
  // Ends the showing with no mode taken, when the dialog is on screen.
  void abandonner();

 private:
  void activer();
  void montrer_adresse();
  void valider();
  bool premiere_activation_ = true;
};

}  // namespace valdore
