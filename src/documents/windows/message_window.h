// The display-message window TFicheMessage (the display station's "Show a message"): the lines
// of the message a display station shows between documents and how long it stays, in
// seconds (20 at first). Confirmed, the message is kept for the message screen and the
// main timer's next memo round shows it.
#pragma once

#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/memo.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheMessage : public Fiche {
 public:
  TFicheMessage();

  Etiquette LabelMessage{"LabelMessage"}, LabelDuree{"LabelDuree"};
  Memo MemoMessage{"MemoMessage"};
  ZoneSaisie EditDuree{"EditDuree"};
  BoutonCommande BtnOk{"BtnOk"}, BtnAnnuler{"BtnAnnuler"};

  // Modal; true when confirmed (the message then waits to be shown).
  bool executer();
};

// The window of the run (made on first use).
TFicheMessage& fenetre_message();

}  // namespace valdore
