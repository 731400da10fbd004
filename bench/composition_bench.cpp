// Composition of a round: 400 fencers into 58 pools with club, league and nation separation
// (target: under 200 ms), in the worst case of one run of equal rank (no ranking yet, so
// every step weighs every fencer left), and with distinct ranks.
#include <benchmark/benchmark.h>

#include <vector>

#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/random_source.h"
#include "pools/composition.h"

namespace valdore {
namespace {

struct Entree {
  std::vector<Alo*> objets;
  Alo* lignes = nullptr;

  Entree(int n, bool meme_rang) {
    init_atomes();
    uint32_t graine = 99;
    auto hasard = [&graine](uint32_t m) {
      graine = graine * 1664525u + 1013904223u;
      return (graine >> 8) % m;
    };
    auto objet = [this] {
      Objet* o = creer_objet();
      incr_compte(o);
      objets.push_back(o);
      return o;
    };
    std::vector<Alo*> nations, ligues, clubs;
    for (int i = 0; i < 30; ++i) nations.push_back(objet());
    for (int i = 0; i < 60; ++i) ligues.push_back(objet());
    for (int i = 0; i < 150; ++i) clubs.push_back(objet());
    for (int i = n; i >= 1; --i) {
      Alo* t = objet();
      // Crowded clubs, as in a national event: a few clubs bring many fencers.
      const uint32_t c = hasard(4) == 0 ? hasard(6) : hasard(150);
      put_prop(t, clubs[c], StrToSym("club1"));
      put_prop(t, ligues[c % 60], StrToSym("ligue1"));
      put_prop(t, nations[c % 30], StrToSym("nation1"));
      lignes = cons(liste3(StrToSym("q"), IntToEnt(meme_rang ? 1 : i), t), lignes);
    }
  }
  ~Entree() {
    liberer(lignes);
    for (Alo*& o : objets) dereferencer(o);
  }
};

void composer(benchmark::State& etat, bool meme_rang) {
  Entree e(400, meme_rang);
  ParametresRepartition p;
  p.nombre_poules = 58;
  p.criteres = {StrToSym("club1"), StrToSym("ligue1"), StrToSym("nation1")};
  for (auto _ : etat) {
    SourceHasard::commune().semer(1);
    PoulesDeTravail poules = repartir_dans_poules(e.lignes, p);
    benchmark::DoNotOptimize(poules.data());
  }
}

void BM_Composition400En58UnSeulRang(benchmark::State& etat) { composer(etat, true); }
BENCHMARK(BM_Composition400En58UnSeulRang)->Unit(benchmark::kMillisecond);

void BM_Composition400En58RangsDistincts(benchmark::State& etat) { composer(etat, false); }
BENCHMARK(BM_Composition400En58RangsDistincts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
