// The provisional ranking of a round of 1,600 fencers in 229 pools after one result: the pool
// computed again, the provisional ranking computed and stored, and read back with its groups
// (target: under 5 ms).
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/provisional_ranking.h"
#include "round_bench_fixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace valdore::banc {
namespace {

void BM_ClassementProvisoireApresUnResultat(benchmark::State& state) {
  TourDePoules& t = tour_de_poules("provisional_ranking", 0.5, 1600);
  int n = 0;
  double meilleur = 1e30;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    // One bout of the last pool entered, then cleared at the next run: every run the same.
    Alo* poule = t.poules.back();
    Alo* ri = nieme(grille_poule(poule), 5);
    Alo* rj = nieme(grille_poule(poule), 4);
    if (n++ % 2 == 0) {
      set_nieme(ri, 4, liste2(StrToSym("v"), IntToEnt(5)));
      set_nieme(rj, 5, liste2(StrToSym("d"), IntToEnt(3)));
    } else {
      set_nieme(ri, 4, liste2(nullptr, nullptr));
      set_nieme(rj, 5, liste2(nullptr, nullptr));
    }
    maj_complete_poule(poule, t.ligne_tour, t.nombre_poules);
    if (!classement_provisoire_du()) state.SkipWithError("the change did not ask for the ranking");
    calculer_classement_provisoire();
    int dans_poules = 0, lignes = 0;
    Alo* entites = classement_provisoire(dans_poules, lignes);
    if (lignes < 1200) state.SkipWithError("the provisional ranking is short");
    liberer_cellules(entites);
    meilleur =
        std::min(meilleur,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut)
                     .count());
  }
  // The best run besides the mean: what the ranking takes when the machine is not busy.
  state.counters["ms_meilleur"] = meilleur;
}
BENCHMARK(BM_ClassementProvisoireApresUnResultat)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore::banc
