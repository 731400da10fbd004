// Loading the data dictionary of a competition kind, as opening a competition does: the
// first build from the built-in texts (reading and evaluating the definition forms and
// checking the classes), the installation of the shared dictionary on the class symbols at
// every opening, and the build from a schema file on disk.

#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/objects.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace valdore;

void preparer() {
  static bool fait = false;
  if (fait) return;
  init_atomes();
  init_primitives();
  init_symboles();
  fait = true;
}

SorteCompetition sorte_de(const benchmark::State& state) {
  return state.range(0) == 0 ? SorteCompetition::individuelle : SorteCompetition::par_equipes;
}

void BM_ConstruireDepuisTextesIntegres(benchmark::State& state) {
  preparer();
  const SorteCompetition sorte = sorte_de(state);
  const std::vector<std::string> lignes = lignes_integrees(sorte);
  for (auto _ : state) {
    auto d = DictionnaireDonnees::construire(lignes, "", sorte);
    benchmark::DoNotOptimize(d.get());
  }
}
BENCHMARK(BM_ConstruireDepuisTextesIntegres)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OuvertureCompetition(benchmark::State& state) {
  preparer();
  const SorteCompetition sorte = sorte_de(state);
  dictionnaire_integre(sorte);
  for (auto _ : state) {
    auto d = charger_dictionnaire_competition(sorte, "");
    benchmark::DoNotOptimize(d.get());
  }
}
BENCHMARK(BM_OuvertureCompetition)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ConstruireDepuisFichierSchema(benchmark::State& state) {
  preparer();
  const SorteCompetition sorte = sorte_de(state);
  namespace fs = std::filesystem;
  fs::path chemin = fs::temp_directory_path() / ("valdore_bench_" + std::to_string(::getpid()) +
                                                 "_" + std::string(nom_fichier_schema(sorte)));
  {
    std::ofstream out(chemin, std::ios::binary);
    for (const std::string& l : lignes_integrees(sorte)) out << l << "\r\n";
  }
  for (auto _ : state) {
    auto d = DictionnaireDonnees::depuis_fichier(chemin.string(), sorte);
    benchmark::DoNotOptimize(d.get());
  }
  fs::remove(chemin);
}
BENCHMARK(BM_ConstruireDepuisFichierSchema)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
