// Reading back what the program's dialog window showed, for the tests of the layers that
// put questions to the user through it.
#pragma once

#include "ui/dialog_window.h"

#include <string>
#include <vector>

namespace valdore::essai {

// The message lines of a dialog shown (its rank in dialogues_affiches()), joined by CR.
inline std::string message_dialogue(size_t rang) {
  std::string r;
  if (rang >= dialogues_affiches().size()) return r;
  for (const std::string& l : dialogues_affiches()[rang].lignes) r += (r.empty() ? "" : "\r") + l;
  return r;
}
// The same of the last dialog shown (empty when none was shown).
inline std::string message_dernier_dialogue() {
  return dialogues_affiches().empty() ? std::string()
                                      : message_dialogue(dialogues_affiches().size() - 1);
}

// The items of a choice shown, without the blank the window puts after each.
inline std::vector<std::string> choix_dialogue(size_t rang) {
  std::vector<std::string> r;
  if (rang >= dialogues_affiches().size()) return r;
  for (const std::string& c : dialogues_affiches()[rang].choix)
    r.push_back(!c.empty() && c.back() == ' ' ? c.substr(0, c.size() - 1) : c);
  return r;
}
inline std::vector<std::string> choix_dernier_dialogue() {
  return dialogues_affiches().empty() ? std::vector<std::string>()
                                      : choix_dialogue(dialogues_affiches().size() - 1);
}

// An answer that notes which item the choice showed preselected (0-based, -1 for none), then
// acts as `reponse` would (by default: cancels).
inline ReponseDialogue relever_preselection(
    int& vu, ReponseDialogue reponse = repondre(resultats::annuler)) {
  auto action = reponse.action;
  reponse.action = [&vu, action](Fiche& f) {
    if (auto* d = dynamic_cast<TFicheDialogue*>(&f)) vu = d->RadioGroupChoix.indice();
    if (action) action(f);
  };
  return reponse;
}

}  // namespace valdore::essai
