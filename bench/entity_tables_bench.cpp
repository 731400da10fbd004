// Entity tables: loading and key-resolving the tables of a competition (target: under
// 50 ms for 400 fencers, 250 clubs, 120 nations and 80 referees) and of a common-data base
// (under 1 s for 20,000 licensees, 3,000 clubs and 2,000 referees), and the search of the
// automatic merge of duplicate affiliations, run after every edit (under 50 ms a call for
// 3,000 clubs).
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "entities/duplicates.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/interpreter.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

void preparer() {
  static const bool fait = [] {
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    return true;
  }();
  (void)fait;
}

struct Tailles {
  int nations, ligues, clubs, tireurs, arbitres;
};

// Writes the table files of a competition of those sizes into a new folder.
std::string ecrire_dossier(const Tailles& n) {
  const fs::path d = fs::temp_directory_path() / ("valdore_bench_" + std::to_string(n.tireurs) +
                                                  "_" + std::to_string(::getpid()));
  fs::create_directories(d);
  auto fichier = [&](const char* nom, int nombre, auto ligne) {
    std::ofstream f(d / (std::string(nom) + ".txt"), std::ios::binary);
    for (int i = 1; i <= nombre; ++i) f << ligne(i) << " \r\n";
    f << "\r\n";
  };
  fichier("nation", n.nations, [](int i) {
    return "{[cle " + std::to_string(i) + "] [classe nation] [nom \"N" + std::to_string(i) + "\"]}";
  });
  fichier("ligue", n.ligues, [&](int i) {
    return "{[cle " + std::to_string(i) + "] [classe ligue] [nom \"LIGUE " + std::to_string(i) +
           "\"] [nation1 " + std::to_string(1 + i % n.nations) + "]}";
  });
  fichier("club", n.clubs, [&](int i) {
    const int l = 1 + i % n.ligues;
    return "{[cle " + std::to_string(i) + "] [classe club] [nom \"CLUB " + std::to_string(i) +
           "\"] [ligue1 " + std::to_string(l) + "] [nation1 " + std::to_string(1 + l % n.nations) +
           "]}";
  });
  auto personne = [&](const char* classe, int i) {
    const int c = 1 + i % n.clubs, l = 1 + c % n.ligues;
    return "{[cle " + std::to_string(i) + "] [classe " + classe + "] [nom \"NOM" +
           std::to_string(i) + "\"] [prenom \"Prenom\"] [presence present] [club1 " +
           std::to_string(c) + "] [ligue1 " + std::to_string(l) + "] [nation1 " +
           std::to_string(1 + l % n.nations) + "] [licence \"" + std::to_string(100000 + i) +
           "\"] [date_nais \"~" + std::to_string(1 + i % 28) + "/3/1990\"]}";
  };
  fichier("tireur", n.tireurs, [&](int i) { return personne("tireur", i); });
  fichier("arbitre", n.arbitres, [&](int i) { return personne("arbitre", i); });
  return d.string();
}

void charger_et_resoudre(benchmark::State& etat, const Tailles& n) {
  preparer();
  const std::string dossier = ecrire_dossier(n);
  for (auto _ : etat) {
    std::vector<std::unique_ptr<TFicheEntites>> tables;
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"}) {
      tables.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
      charger(tables.back().get(), dossier);
    }
    fixer_mode_accumulation(true);
    for (auto& t : tables) remplacer_cles(t.get());
    fixer_mode_accumulation(false);
    benchmark::DoNotOptimize(tables.back()->nb_lignes());
    etat.PauseTiming();
    tables.clear();
    etat.ResumeTiming();
  }
  fs::remove_all(dossier);
}

void BM_ChargerCompetition(benchmark::State& etat) {
  charger_et_resoudre(etat, {120, 40, 250, 400, 80});
}
BENCHMARK(BM_ChargerCompetition)->Unit(benchmark::kMillisecond);

void BM_ChargerBaseCommune(benchmark::State& etat) {
  charger_et_resoudre(etat, {200, 120, 3000, 20000, 2000});
}
BENCHMARK(BM_ChargerBaseCommune)->Unit(benchmark::kMillisecond)->Iterations(3);

// The search that the automatic merge makes over the nation, league and club tables: every
// row against the rows below it, with no duplicate to merge (the usual case after an edit).
void BM_FusionAutomatiqueRecherche(benchmark::State& etat) {
  preparer();
  const std::string dossier = ecrire_dossier({200, 120, 3000, 10, 10});
  std::vector<std::unique_ptr<TFicheEntites>> tables;
  for (const char* c : {"nation", "ligue", "club"}) {
    tables.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
    charger(tables.back().get(), dossier);
  }
  for (auto& t : tables) remplacer_cles(t.get());
  for (auto _ : etat) {
    int doublons = 0;
    for (auto& t : tables)
      for (int r = 1; r < t->nb_lignes(); ++r)
        if (dejaNomPrenomMemeAffil(t.get(), t->entite(r), r + 1, -1) > 0) ++doublons;
    benchmark::DoNotOptimize(doublons);
  }
  tables.clear();
  fs::remove_all(dossier);
}
BENCHMARK(BM_FusionAutomatiqueRecherche)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
