// The set-up of the document version tests: the entities' tables, a manual clock at
// 14/03/2026 10:30, the competition folder of the logs in a temporary folder, and the
// official-rules mode on.
#pragma once

#include "base/run_log.h"
#include "competition/current_competition.h"
#include "entities/document_versions.h"
#include "entities/entity_fixture.h"
#include "platform/clock.h"
#include "support/temp_folder.h"

#include <functional>
#include <string>

namespace valdore::essai {

class VersionsEssai : public TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    installer_horloge(&horloge_);
    horloge_.fixer_date_heure(DateHeure{2026, 3, 14, 10, 30, 0, 0});
    const std::string d = dossier_.chemin();
    ancien_ = contexte_logs().dossier_competition;
    contexte_logs().dossier_competition = [d] { return d; };
    fixer_mode_FIE(true);
  }
  void TearDown() override {
    fixer_mode_FIE(false);
    contexte_logs().dossier_competition = ancien_;
    installer_horloge(nullptr);
    TablesEssai::TearDown();
  }
  DossierTemporaire dossier_;
  HorlogeManuelle horloge_;
  std::function<std::string()> ancien_;
};

}  // namespace valdore::essai
