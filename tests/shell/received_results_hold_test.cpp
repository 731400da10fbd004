// The main timer holds back the received results while a modal window of the pools phase,
// or the pool modification window, is open: the network's queue is not served then, and is
// served again (applied, then acknowledged by the network) once the window closed.
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "pools/pool_modification.h"
#include "program_start.h"
#include "services/network_services.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

struct ReseauCompte : ServicesReseau {
  int flots = 0;
  void traiter_flot_udp() override { ++flots; }
};

TEST(ResultatsRecus, TheTimerWaitsWhileAModalWindowOfThePoolsIsOpen) {
  essai::ProgrammeDemarre programme;
  ReseauCompte reseau;
  installer_services_reseau(&reseau);
  Alo* compe = creer_objet();
  setqq(StrToSym("ma_competition"), compe);
  fixer_competition_ouverte(true);
  auto ticks = [&](int n) {
    for (int i = 0; i < n; ++i) programme.fiche->minuterie().tick();
  };
  ticks(5);
  EXPECT_GT(reseau.flots, 0);
  {
    GardeModificationEnCours garde;
    reseau.flots = 0;
    ticks(20);
    EXPECT_EQ(reseau.flots, 0);
  }
  modification_poules_ouverte() = true;
  ticks(20);
  EXPECT_EQ(reseau.flots, 0);
  modification_poules_ouverte() = false;
  ticks(5);
  EXPECT_GT(reseau.flots, 0);
  fixer_competition_ouverte(false);
  setqq(StrToSym("ma_competition"), nullptr);
  installer_services_reseau(nullptr);
}

}  // namespace
}  // namespace valdore
