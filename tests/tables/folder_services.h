// The services a competition folder needs beyond the engine when no window is built, for the
// tests and benchmarks that open, save and reopen folders: the formula window's grids (three
// entity tables of the formula's classes, read from and written to their files of the open
// folder at every save) and the tables' hook that names the open folder. The rest of the pools
// services is the engine's own, reached through the relay.
#pragma once

#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/objects.h"
#include "tables/pool_services_relay.h"
#include "tables/table_hooks.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {

inline const char* const GRILLES_FORMULE[] = {"tour_de_poules", "suite_tableaux",
                                              "description_tableau"};

class GrillesFormule : public ServicesPoulesRelais {
 public:
  std::vector<std::unique_ptr<TFicheEntites>> grilles;
  void creer_grilles_formule() override {
    grilles.clear();
    for (const char* c : GRILLES_FORMULE)
      grilles.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
  }
  void formule_charger_grilles() override {
    for (auto& g : grilles) charger(g.get(), repertoire_competition());
  }
  bool formule_enregistrer_tables() override {
    bool ok = true;
    for (auto& g : grilles) ok = enregistrerTable(g.get(), repertoire_competition()) && ok;
    return ok;
  }
  void formule_fermer_grilles() override { grilles.clear(); }
};

// The tables' files live in the open competition's folder.
class CrochetsDossier : public CrochetsTableaux {
 public:
  std::string dossier_competition() override { return repertoire_competition(); }
};

}  // namespace valdore::essai
