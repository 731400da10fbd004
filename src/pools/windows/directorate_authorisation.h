// The technical directorate's authorisation of an action that changes the course of the
// competition in the official-rules mode: a dialog that shows the action, asks the motive,
// and keeps OK disabled until a motive is typed. It identifies nobody: it is an audit
// record, so both answers write a line into the action history (the history text, the
// answer and the motive typed).
#pragma once

#include <string>

#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/form.h"
#include "platform/simple_controls.h"

namespace valdore {

class TFicheAutorisationDT : public Fiche {
 public:
  TFicheAutorisationDT();
  Etiquette LabelObjet{"LabelObjet"}, LabelMotif{"LabelMotif"};
  ZoneSaisie EditMotif{"EditMotif"};
  BoutonCommande btnOK{"btnOK"}, btnAnnuler{"btnAnnuler"};
  // Shown modally: true when given (OK with a motive typed).
  bool demander(const std::string& historique, const std::string& titre, const std::string& objet);
};

TFicheAutorisationDT& fiche_autorisation_dt();
// The dialog behind autorisation_action_DT (history text, title, motive lines): true when
// given; the history line is written on acceptance and on refusal.
bool autorisation_action_DT(const std::string& historique, const std::string& titre, const std::string& objet);

}  // namespace valdore
