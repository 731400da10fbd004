// Closing a round of 400 fencers in 58 pools: the ranking of the round with its cut, the
// ranking of the round and the entry ranking of the next one stored, the phase moved on
// (target: under 20 ms).
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/pool_formula_view.h"
#include "pools/ranking_store.h"
#include "pools/round_closing.h"
#include "round_bench_fixture.h"

#include <benchmark/benchmark.h>

namespace valdore::banc {
namespace {

void BM_CloreUnTourDe400(benchmark::State& state) {
  TourDePoules& t = tour_de_poules("close_round", 1.0);
  Alo* formule = formule_des_poules();
  for (auto _ : state) {
    state.PauseTiming();
    put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule, IntToEnt(1), StrToSym("nutour"));
    state.ResumeTiming();
    int nombre = 0;
    Alo* lignes = classement_des_poules(true, false, nombre);
    if (!lignes || nombre != TIREURS_TOUR || tour_phase() != 2)
      state.SkipWithError("the round was not closed");
    liberer(lignes);
  }
  if (longueur(get_fic_clas("claspou_init_2.txt")) != 300)
    state.SkipWithError("the next round's entry ranking");
  (void)t;
}
BENCHMARK(BM_CloreUnTourDe400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore::banc
