// The slide show's rescan of a folder of 5,000 pictures (every 15 s while the show runs):
// nothing new, then one picture added. Target: under 200 ms a rescan, with no linear
// "already listed" test (a rescan linear in the pictures, not quadratic). The reference, in
// the same run, is the folder's listing alone (what any rescan must read); the rescan at 2,500
// pictures is reported beside it so that the growth shows.
#include "photo_show/photo_show.h"
#include "platform/os.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace valdore {
namespace {

struct Dossier {
  explicit Dossier(int n) {
    std::string modele = (std::filesystem::temp_directory_path() / "valdore_bench_XXXXXX").string();
    chemin = ::mkdtemp(modele.data());
    for (int i = 0; i < n; ++i) std::ofstream(chemin + "/photo_" + std::to_string(i) + ".jpg");
    std::ofstream(chemin + "/notes.txt");
  }
  ~Dossier() { std::filesystem::remove_all(chemin); }
  std::string chemin;
};

void BM_RescanNothingNew(benchmark::State& state) {
  Dossier d(static_cast<int>(state.range(0)));
  ListePhotos l;
  l.lister(d.chemin);
  for (auto _ : state) benchmark::DoNotOptimize(l.rescanner());
  state.counters["photos"] = l.taille();
}
BENCHMARK(BM_RescanNothingNew)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RescanOneAdded(benchmark::State& state) {
  Dossier d(5000);
  ListePhotos l;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    l.lister(d.chemin);
    std::ofstream(d.chemin + "/nouvelle_" + std::to_string(n++) + ".jpg");
    state.ResumeTiming();
    if (l.rescanner() != 1) state.SkipWithError("the new picture was not listed");
  }
}
BENCHMARK(BM_RescanOneAdded)->Unit(benchmark::kMillisecond);

// The reference: listing the folder, with nothing kept.
void BM_ListingAlone(benchmark::State& state) {
  Dossier d(5000);
  for (auto _ : state) benchmark::DoNotOptimize(lister_fichiers(d.chemin).size());
}
BENCHMARK(BM_ListingAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
