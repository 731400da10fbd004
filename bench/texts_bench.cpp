// Text lookups in a table the size of a full language file, and the throughput of the
// console, the run log and traces.
//
// Targets: 10^5 lookups in a 6,000-key table well under 10 ms; the console and the run log
// take 10^4 lines per second without stalling the main thread (a line must cost well under
// 100 microseconds, and the main timer's take of the queue must stay short while other
// threads write).
#include "base/console.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "build_paths.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

std::vector<std::string> remplir_table(size_t n) {
  liberer_textes(table_principale());
  activer_table(table_principale());
  std::vector<std::string> cles;
  const char* racines[] = {"tireur", "equipe", "poule",  "tableau",    "arbitre", "piste",
                           "club",   "ligue",  "nation", "classement", "formule", "document"};
  for (size_t i = 0; i < n; ++i) {
    std::string cle = std::string(racines[i % 12]) + "_" + std::to_string(i);
    ajouter_texte(table_principale(), cle, "(m)texte num\xE9ro " + std::to_string(i) + "[|s]");
    cles.push_back(cle);
  }
  return cles;
}

// 10^5 lookups per iteration of keys of a 6,000-key table in a random order (with
// `absentes`, one in 50 is a missing key); `taille` looks a key up and gives a size to sum.
template <typename Taille>
void mesurer_recherches(benchmark::State& state, bool absentes, Taille taille) {
  std::vector<std::string> cles = remplir_table(6000);
  std::mt19937 g(7);
  std::vector<std::string> demandes;
  for (int i = 0; i < 100000; ++i)
    demandes.push_back(absentes && i % 50 == 0 ? "absente_" + std::to_string(i)
                                               : cles[g() % cles.size()]);
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& c : demandes) total += taille(c);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  liberer_textes(table_principale());
}

// Through texte_brut, a few keys missing.
void BM_Recherche100000DansTable6000(benchmark::State& state) {
  mesurer_recherches(state, true, [](const std::string& c) { return texte_brut(c).size(); });
}
BENCHMARK(BM_Recherche100000DansTable6000)->Unit(benchmark::kMillisecond);

// The table lookup alone (no copy of the text).
void BM_ChercherDansTable6000(benchmark::State& state) {
  mesurer_recherches(state, false,
                     [](const std::string& c) { return table_principale().chercher(c)->size(); });
}
BENCHMARK(BM_ChercherDansTable6000)->Unit(benchmark::kMillisecond);

// The same through texte, the lookup used everywhere (the cleaned text, copied).
void BM_Texte100000DansTable6000(benchmark::State& state) {
  mesurer_recherches(state, false, [](const std::string& c) { return texte(c).size(); });
}
BENCHMARK(BM_Texte100000DansTable6000)->Unit(benchmark::kMillisecond);

// One console line (queue, level, history) from one thread.
void BM_LigneConsole(benchmark::State& state) {
  vider_lignes_console();
  int i = 0;
  for (auto _ : state) {
    console("ligne de trace num\xE9ro " + std::to_string(++i));
    if (i % 40 == 0) benchmark::DoNotOptimize(prendre_console_attente());
  }
  state.SetItemsProcessed(state.iterations());
  vider_lignes_console();
}
BENCHMARK(BM_LigneConsole);

// Four threads write console lines while the main thread takes the queue as the timer does:
// the time of one take is what the main thread waits.
void BM_PriseConsolePendantEcritures(benchmark::State& state) {
  vider_lignes_console();
  std::atomic<bool> fini{false};
  std::vector<std::thread> ecrivains;
  for (int t = 0; t < 4; ++t)
    ecrivains.emplace_back([&fini, t] {
      int i = 0;
      while (!fini) console("fil " + std::to_string(t) + " ligne " + std::to_string(++i));
    });
  for (auto _ : state) benchmark::DoNotOptimize(prendre_console_attente());
  fini = true;
  for (std::thread& e : ecrivains) e.join();
  vider_lignes_console();
}
BENCHMARK(BM_PriseConsolePendantEcritures)->UseRealTime();

// While it lives: the run log goes to a fresh folder of that name in the temp folder, with a
// competition open; afterwards the log is forgotten, the context put back and the folder
// removed.
class JournalEssai {
 public:
  explicit JournalEssai(const std::string& nom)
      : dossier_(std::filesystem::temp_directory_path() /
                 (nom + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dossier_);
    fixer_dossier_logs(dossier_.string());
    sauve_ = contexte_logs();
    contexte_logs().competition_ouverte = [] { return true; };
  }
  ~JournalEssai() {
    oublier_log_execution();
    contexte_logs() = sauve_;
    std::filesystem::remove_all(dossier_);
  }
  JournalEssai(const JournalEssai&) = delete;
  JournalEssai& operator=(const JournalEssai&) = delete;

 private:
  std::filesystem::path dossier_;
  ContexteLogs sauve_;
};

// One run-log line written to its file (distinct lines, so none is counted as a repeat).
void BM_LigneLogExecution(benchmark::State& state) {
  JournalEssai journal("valdore_bench_log");
  int i = 0;
  for (auto _ : state) console_log("ligne du journal num\xE9ro " + std::to_string(++i));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LigneLogExecution);

// A trace: run log and console.
void BM_Tracer(benchmark::State& state) {
  JournalEssai journal("valdore_bench_trace");
  vider_lignes_console();
  int i = 0;
  for (auto _ : state) {
    tracer("trace num\xE9ro " + std::to_string(++i));
    if (i % 40 == 0) benchmark::DoNotOptimize(prendre_console_attente());
  }
  state.SetItemsProcessed(state.iterations());
  vider_lignes_console();
}
BENCHMARK(BM_Tracer);

// The language file that every start-up reads before its first window: the shipped French
// texts (about 1,500 keys), loaded whole into a table each iteration.
void BM_ChargerFichierTextes(benchmark::State& state) {
  const std::string chemin =
      std::string(VALDORE_RESOURCES_DIR) + "/Ressources2/Textes/textes_fra.txt";
  ListeTextes table;
  for (auto _ : state)
    if (!charger_fichier_textes(table, chemin, false, SorteTextes::secondaire))
      state.SkipWithError("texts not read");
  state.counters["cles"] = static_cast<double>(table.taille());
}
BENCHMARK(BM_ChargerFichierTextes)->Unit(benchmark::kMicrosecond);

// 10^5 lookups of the keys of that loaded file in a random order (its entries refer into the
// file's bytes, which the table keeps).
void BM_ChercherDansFichierTextes(benchmark::State& state) {
  const std::string chemin =
      std::string(VALDORE_RESOURCES_DIR) + "/Ressources2/Textes/textes_fra.txt";
  ListeTextes table;
  if (!charger_fichier_textes(table, chemin, false, SorteTextes::secondaire) || table.vide()) {
    state.SkipWithError("texts not read");
    return;
  }
  std::mt19937 g(7);
  std::vector<std::string> demandes;
  for (int i = 0; i < 100000; ++i) demandes.emplace_back(table.entrees()[g() % table.taille()].cle);
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& c : demandes) total += table.chercher(c)->size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ChercherDansFichierTextes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
