// The set-up of the tests of the main window's commands: the first start-up steps of the
// program over the application folders of a new user in a temporary folder, the entities'
// services, and a dialogs service that records; a test then makes its main window with
// init_appli(f, dossiers, demarrage). Every service is put back at the end, and the open
// competition and formula are closed.
#pragma once

#include "competition/current_competition.h"
#include "entities/entity_services.h"
#include "lang/objects.h"
#include "platform/dialogs.h"
#include "shell/startup.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"
#include "user_folders.h"

#include <gtest/gtest.h>

namespace valdore::essai {

class CommandesEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_dialogues(&dialogues);
    dossiers = dossiers_dans(d);
    demarrage = demarrer_programme(false, dossiers);
    installer_services_entites();
  }
  void TearDown() override {
    setqq(StrToSym("ma_competition"), nullptr);
    setqq(StrToSym("ma_formule"), nullptr);
    raz_etat_poste();
    installer_dialogues(nullptr);  // before the recording service below goes
  }
  GardeServices garde;
  DialoguesEnregistres dialogues;
  DossierTemporaire d;
  DossiersAppli dossiers;
  ResultatDemarrage demarrage;
};

}  // namespace valdore::essai
