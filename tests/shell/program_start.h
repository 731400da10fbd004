// The tournament manager started as its program starts it, for the tests that look at the
// program as a whole: the application folders of a new user in a temporary folder, the
// first start-up steps (demarrer_programme), the main window, the windows of the run and
// the main window's own steps (init_appli), in the order of the program's main(). Nothing
// is installed in place of what start-up installs; the Qt binding is not shown.
//
// The guard taken first puts back the services of the run at the end; the hooks of the
// engine that start-up filled are put back to their defaults as well, so that the other
// tests of the executable find them as they expect.
#pragma once

#include "competition/station_state.h"
#include "pools/phase_summary.h"
#include "pools/pool_creation.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/round_closing.h"
#include "pools/windows/pools_window.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"
#include "tables/bout_results.h"
#include "tables/formula_access.h"
#include "tables/match_codes.h"
#include "tables/table_hooks.h"
#include "tables/table_progress.h"
#include "user_folders.h"

#include <memory>

namespace valdore::essai {

struct ProgrammeDemarre {
  GardeServices garde;
  DossierTemporaire dossier;
  DossiersAppli dossiers = dossiers_dans(dossier);
  ResultatDemarrage demarrage;
  std::unique_ptr<TFicheAppli> fiche;

  explicit ProgrammeDemarre(bool mode_diapo = false) {
    demarrage = demarrer_programme(mode_diapo, dossiers);
    fiche = std::make_unique<TFicheAppli>(mode_diapo);
    init_appli(*fiche, dossiers, demarrage);
  }

  ~ProgrammeDemarre() {
    fiche->minuterie().arreter();
    fiche.reset();
    sources_etat_competition() = SourcesEtatCompetition{};
    suivi_auxiliaire() = SuiviAuxiliaire{};
  }
};

}  // namespace valdore::essai
