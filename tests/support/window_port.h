// For the test executables whose tests read what the program's dialog window showed: the
// window is installed as the interaction port for the whole run (start-up does the same in
// the programs). Included by one source file of each such executable.
#pragma once

#include <gtest/gtest.h>

#include "ui/dialog_window.h"

namespace valdore::essai {

class EnvironnementFenetreDialogue : public ::testing::Environment {
 public:
  void SetUp() override { installer_interaction_fenetre(); }
  void TearDown() override { installer_interaction(nullptr); }
};

inline ::testing::Environment* const environnement_fenetre_dialogue =
    ::testing::AddGlobalTestEnvironment(new EnvironnementFenetreDialogue);

}  // namespace valdore::essai
