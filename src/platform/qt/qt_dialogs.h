// The dialog service on screen: real modal Qt dialogs (message boxes, input and choice
// dialogs, file dialogs, and the program's own forms through DialogueFicheQt), parented to
// the active window. Their event loop keeps the timers running.
#pragma once

#include "platform/dialogs.h"

namespace valdore {

class DialoguesQt : public ServiceDialogues {
 public:
  ~DialoguesQt() override;
  BoutonDialogue message(const DemandeMessage& d) override;
  std::optional<std::string> saisir(const DemandeSaisie& d) override;
  std::optional<int> choisir(const DemandeChoix& d) override;
  std::optional<std::string> fichier(const DemandeFichier& d) override;
  int montrer_fiche(Fiche& f) override;
  std::optional<Police> police(const DemandePolice& d) override;
  std::optional<Couleur> couleur(const DemandeCouleur& d) override;
};

// The filter text of the desktop toolkit ("label|*.a;*.b|...") in Qt's form
// ("label (*.a *.b);;...").
std::string filtre_qt(const std::string& filtre);

}  // namespace valdore
