// Composition of a round with club, league and nation separation, about seven fencers a pool
// (15 pools for 100 fencers, 58 for 400, 229 for 1,600), in the worst case of one run of
// equal rank (no ranking yet, so every step weighs every fencer left) and with distinct ranks.
// Targets: under 40 ms for 1,600 fencers, and the time growing at most as the 1.3th power of
// the fencers over 100, 400 and 1,600 (BM_CompositionExposant prints the exponent).
//
// Before it is timed, every composition is checked against the first writing of the
// composition (pools/composition_reference.h) on the same seeded draws: a benchmark whose
// pools differ stops with an error. The first writing is timed too, at 100 and 400 fencers,
// for the ratio.
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/random_source.h"
#include "pools/composition.h"
#include "pools/composition_reference.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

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
    // As many clubs, leagues and nations a fencer as in a national event of 400 fencers.
    const uint32_t nb_clubs = static_cast<uint32_t>(std::max(20, 150 * n / 400));
    const uint32_t nb_ligues = std::max(8u, nb_clubs * 2 / 5),
                   nb_nations = std::max(4u, nb_clubs / 5);
    std::vector<Alo*> nations, ligues, clubs;
    for (uint32_t i = 0; i < nb_nations; ++i) nations.push_back(objet());
    for (uint32_t i = 0; i < nb_ligues; ++i) ligues.push_back(objet());
    for (uint32_t i = 0; i < nb_clubs; ++i) clubs.push_back(objet());
    for (int i = n; i >= 1; --i) {
      Alo* t = objet();
      // Crowded clubs, as in a national event: a few clubs bring many fencers.
      const uint32_t c = hasard(4) == 0 ? hasard(6) : hasard(nb_clubs);
      put_prop(t, clubs[c], StrToSym("club1"));
      put_prop(t, ligues[c % nb_ligues], StrToSym("ligue1"));
      put_prop(t, nations[c % nb_nations], StrToSym("nation1"));
      lignes = cons(liste3(StrToSym("q"), IntToEnt(meme_rang ? 1 : i), t), lignes);
    }
  }
  ~Entree() {
    liberer(lignes);
    for (Alo*& o : objets) dereferencer(o);
  }
};

ParametresRepartition parametres(int n) {
  ParametresRepartition p;
  p.nombre_poules = (n + 6) / 7;
  p.criteres = {StrToSym("club1"), StrToSym("ligue1"), StrToSym("nation1")};
  return p;
}

// The entrants of one size and kind, made once, and whether their pools were checked.
Entree& entree(int n, bool meme_rang) {
  static std::map<std::pair<int, bool>, std::unique_ptr<Entree>> entrees;
  auto& e = entrees[{n, meme_rang}];
  if (!e) e = std::make_unique<Entree>(n, meme_rang);
  return *e;
}

// Whether the composition and its first writing give the same pools on three seeded draws.
bool memes_poules(int n, bool meme_rang) {
  static std::map<std::pair<int, bool>, bool> verifiees;
  const auto cle = std::make_pair(n, meme_rang);
  if (auto it = verifiees.find(cle); it != verifiees.end()) return it->second;
  Entree& e = entree(n, meme_rang);
  const ParametresRepartition p = parametres(n);
  bool egales = true;
  for (uint64_t graine = 1; graine <= 3 && egales; ++graine) {
    SourceHasard::commune().semer(graine);
    const PoulesDeTravail nouvelles = repartir_dans_poules(e.lignes, p);
    SourceHasard::commune().semer(graine);
    egales = nouvelles == essai::repartir_dans_poules_reference(e.lignes, p);
  }
  return verifiees[cle] = egales;
}

void composer(benchmark::State& etat, bool meme_rang, bool reference) {
  const int n = static_cast<int>(etat.range(0));
  if (!memes_poules(n, meme_rang)) {
    etat.SkipWithError("the pools differ from those of the first composition");
    return;
  }
  Entree& e = entree(n, meme_rang);
  const ParametresRepartition p = parametres(n);
  for (auto _ : etat) {
    SourceHasard::commune().semer(1);
    PoulesDeTravail poules = reference ? essai::repartir_dans_poules_reference(e.lignes, p)
                                       : repartir_dans_poules(e.lignes, p);
    benchmark::DoNotOptimize(poules.data());
  }
}

void BM_CompositionUnSeulRang(benchmark::State& etat) { composer(etat, true, false); }
BENCHMARK(BM_CompositionUnSeulRang)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_CompositionRangsDistincts(benchmark::State& etat) { composer(etat, false, false); }
BENCHMARK(BM_CompositionRangsDistincts)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond);

void BM_CompositionPremiereEcritureUnSeulRang(benchmark::State& etat) {
  composer(etat, true, true);
}
BENCHMARK(BM_CompositionPremiereEcritureUnSeulRang)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

// The best time of one composition of n fencers, in milliseconds.
double meilleur_temps_ms(int n, bool meme_rang) {
  Entree& e = entree(n, meme_rang);
  const ParametresRepartition p = parametres(n);
  double meilleur = 1e30, total = 0;
  for (int k = 0; k < 50 && (k < 5 || total < 200); ++k) {
    SourceHasard::commune().semer(1);
    const auto debut = std::chrono::steady_clock::now();
    PoulesDeTravail poules = repartir_dans_poules(e.lignes, p);
    benchmark::DoNotOptimize(poules.data());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
    meilleur = std::min(meilleur, ms);
    total += ms;
  }
  return meilleur;
}

// The exponent of the growth: the slope of log(time) over log(fencers) through 100, 400 and
// 1,600 fencers (least squares), for each kind of ranking; and the time at 1,600.
void BM_CompositionExposant(benchmark::State& etat) {
  for (bool meme_rang : {true, false})
    for (int n : {100, 400, 1600})
      if (!memes_poules(n, meme_rang)) {
        etat.SkipWithError("the pools differ from those of the first composition");
        return;
      }
  std::map<bool, double> exposant, temps_1600;
  for (auto _ : etat) {
    for (bool meme_rang : {true, false}) {
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (int n : {100, 400, 1600}) {
        const double t = meilleur_temps_ms(n, meme_rang);
        if (n == 1600) temps_1600[meme_rang] = t;
        const double x = std::log(n), y = std::log(t);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
      }
      exposant[meme_rang] = (3 * sxy - sx * sy) / (3 * sxx - sx * sx);
    }
  }
  etat.counters["exposant_un_rang"] = exposant[true];
  etat.counters["exposant_distincts"] = exposant[false];
  etat.counters["ms_1600_un_rang"] = temps_1600[true];
  etat.counters["ms_1600_distincts"] = temps_1600[false];
}
BENCHMARK(BM_CompositionExposant)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
