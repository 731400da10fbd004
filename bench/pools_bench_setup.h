// The set-up shared by the benchmarks of the pools layer: the language texts and the
// dictionary of an individual competition, the entity and pools services, an open
// competition and formula, the tables of fencers, referees, nations, rounds and series, and
// a fresh folder of the process where the pool store writes.
#pragma once

#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "support/language_setup.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace valdore::banc {

struct CompetitionBanc {
  std::vector<std::unique_ptr<TFicheEntites>> tables;
  std::vector<Alo*> tireurs;
  std::string dossier;

  CompetitionBanc() = default;
  // Moved, the folder goes with the new owner.
  CompetitionBanc(CompetitionBanc&& o) noexcept
      : tables(std::move(o.tables)),
        tireurs(std::move(o.tireurs)),
        dossier(std::exchange(o.dossier, {})) {}
  CompetitionBanc& operator=(CompetitionBanc&&) = delete;
  // The competition's folder goes with it.
  ~CompetitionBanc() {
    std::error_code e;
    if (!dossier.empty()) std::filesystem::remove_all(dossier, e);
  }
};

// An entity of the class with the fields written in the value syntax, loaded into its table
// under the key.
inline Alo* entite_banc(CompetitionBanc& c, const char* classe, int cle,
                        const std::string& champs) {
  Alo* e = StrToAlo("{" + champs + "}");
  put_prop(e, StrToSym(classe), sym_classe());
  for (auto& t : c.tables)
    if (t->classe_table == StrToSym(classe)) {
      t->ajouter_ligne_chargee(e);
      fixer_cle_entite(*t, e, cle);
    }
  return e;
}

// Everything above; the folder is named after `nom`. The formula object.
inline Alo* preparer_competition_banc(CompetitionBanc& c, const std::string& nom) {
  namespace fs = std::filesystem;
  essai::preparer_langage_et_textes();
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  installer_services_entites();
  installer_services_pools();
  setqq(StrToSym("ma_competition"), creer_objet());
  Alo* formule = creer_objet();
  setqq(StrToSym("ma_formule"), formule);
  for (const char* k : {"tireur", "arbitre", "nation", "tour_de_poules", "suite_tableaux"})
    c.tables.push_back(std::make_unique<TFicheEntites>(StrToSym(k)));
  c.dossier =
      (fs::temp_directory_path() / ("valdore_bench_" + nom + "_" + std::to_string(::getpid())))
          .string();
  fs::create_directories(c.dossier);
  const std::string d = c.dossier;
  dossiers_poules().competition = [d] { return d; };
  return formule;
}

}  // namespace valdore::banc
