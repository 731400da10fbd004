// The step-by-step timetable of a table of 512 matches (a table of 1024) on 30 pistes: every
// line without a time takes the next piste and the first free time of that piste. Target:
// under 50 ms a filling.
#include "lang/objects.h"
#include "pools_bench_setup.h"
#include "referees_pistes/timetable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace valdore {
namespace {

PistesHeures& modele() {
  static banc::CompetitionBanc c;
  static PistesHeures ph = [] {
    banc::preparer_competition_banc(c, "timetable");
    put_prop(competition_courante(), new Chaine("1-30"), StrToSym("noms_pistes"));
    PistesHeures p;
    p.poules = false;
    p.nb_places = p.nb_a_placer = 512;
    p.methode = 2;
    p.pistes =
        "1-30 " +
        std::string(
            "1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30 1-30");
    p.heure1 = "8:00";
    p.intervalle = "20";
    p.nombre = 1;
    for (int k = 1; k <= 512; ++k) {
      LignePistesHeures l;
      l.place = k;
      p.lignes.push_back(l);
    }
    return p;
  }();
  return ph;
}

void BM_PasAPasTableau512TrentePistes(benchmark::State& state) {
  const PistesHeures& m = modele();
  for (auto _ : state) {
    state.PauseTiming();
    PistesHeures ph = m;
    state.ResumeTiming();
    remplir_pistes_heures(ph, true);
    benchmark::DoNotOptimize(ph.lignes.back().heure);
    if (ph.lignes.back().heure < 0) state.SkipWithError("a line kept no time");
  }
}
BENCHMARK(BM_PasAPasTableau512TrentePistes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
