// The serial port settings dialog (TFicheReglagesPort): the port name, its speed, data bits,
// parity, stop bits, flow control and the DTR and RTS lines, shown before a piste's
// apparatus or screen port opens. OK keeps the settings typed; a port name left empty is
// refused with the focus on it.
#pragma once

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/serial_port.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheReglagesPort : public Fiche {
 public:
  TFicheReglagesPort();

  Etiquette LabelPort{"LabelPort"}, LabelVitesse{"LabelVitesse"}, LabelBits{"LabelBits"},
      LabelParite{"LabelParite"}, LabelArrets{"LabelArrets"};
  ZoneSaisie EditPort{"EditPort"};
  ListeDeroulante ComboVitesse{"ComboVitesse"}, ComboBits{"ComboBits"}, ComboParite{"ComboParite"},
      ComboArrets{"ComboArrets"};
  CaseACocher CheckMateriel{"CheckMateriel"}, CheckXonXoff{"CheckXonXoff"}, CheckDTR{"CheckDTR"},
      CheckRTS{"CheckRTS"};
  BoutonCommande BtnOK{"BtnOK"}, BtnAnnuler{"BtnAnnuler"};

  // Runs the dialog on the settings; true (and the settings changed) on OK.
  bool regler(ReglagesPortSerie& r);

 private:
  void BtnOKClick();
};

TFicheReglagesPort& fiche_reglages_port();
// Puts the dialog before every named serial port a piste opens (start-up).
void installer_dialogue_reglages_port_serie();

}  // namespace valdore
