// For the test executables whose tests read what the program's dialog window showed: the
// window is installed as the interaction port for the whole run (start-up does the same in
// the programs). Included by one source file of each such executable.
#pragma once

#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "ui/dialog_window.h"

#include <gtest/gtest.h>

namespace valdore::essai {

class EnvironnementFenetreDialogue : public ::testing::Environment {
 public:
  // The scripted port, where a test installs it, relays the file dialogs, the reports and
  // the help to the window.
  void SetUp() override {
    installer_interaction_fenetre();
    InteractionScriptee::fixer_relais(interaction_installee());
  }
  void TearDown() override {
    InteractionScriptee::fixer_relais(nullptr);
    installer_interaction(nullptr);
  }
};

inline ::testing::Environment* const environnement_fenetre_dialogue =
    ::testing::AddGlobalTestEnvironment(new EnvironnementFenetreDialogue);

// Each guard of these executables also clears what the window showed. (The services of the
// subsystems register their own snapshots with the register of the seams.)
inline const bool garde_efface_dialogues_affiches = GardeServices::enregistrer_instantane([] {
  effacer_dialogues_affiches();
  return std::function<void()>([] { effacer_dialogues_affiches(); });
});
inline const bool garde_fin_du_programme = GardeServices::enregistrer_instantane([] {
  auto fin = fin_programme_installee();
  auto sauvegarde = sauvegarde_avant_arret_installee();
  auto vidage = vidage_console_installe();
  return std::function<void()>([fin, sauvegarde, vidage] {
    fixer_fin_programme(fin);
    fixer_sauvegarde_avant_arret(sauvegarde);
    fixer_vidage_console(vidage);
  });
});

}  // namespace valdore::essai
