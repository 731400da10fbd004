// For the test executables of the layers below the windows: the scripted interaction port
// (support/scripted_interaction.h) answers every question of the run, in place of the dialog
// window these layers never see. Included by one source file of each such executable.
#pragma once

#include "support/scripted_interaction.h"

#include <gtest/gtest.h>

namespace valdore::essai {

class EnvironnementPortScripte : public ::testing::Environment {
 public:
  void SetUp() override { installer_interaction(&port_scripte()); }
  void TearDown() override { installer_interaction(nullptr); }
};

inline ::testing::Environment* const environnement_port_scripte =
    ::testing::AddGlobalTestEnvironment(new EnvironnementPortScripte);

}  // namespace valdore::essai
