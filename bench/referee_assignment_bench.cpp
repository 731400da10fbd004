// Speeds of the automatic referee assignment on seeded fixtures: the whole search for 60 pools
// and 80 referees (2 a pool), the whole search for the 190 bouts of an A256 and an A128, one
// evaluation of a full 190-row state, and one tick of the window's timer during a run (copy of
// the ranked states and the texts of the ten shown). The spread of the final quality of the
// 60-pool search over 50 seeds is printed once.
#include "referees_pistes/assignment_fixture.h"
#include "referees_pistes/assignment_search.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace valdore {
namespace {

EtatAffect chercher(const ContexteAffect& c, uint64_t graine, int& essais) {
  RechercheAffectation r;
  r.preparer(c, essai::etat_vide(c), 1, graine);
  r.demarrer();
  for (;;) {
    r.attendre();
    if (r.tic(false) != RechercheAffectation::Tic::en_cours) break;
  }
  essais = r.essais();
  auto l = r.classement();
  return l.empty() ? EtatAffect{} : l.front();
}

int conflits_interdits(const ContexteAffect& c, const EtatAffect& e) {
  const Poids p = lire_poids(c.barres, c.modes);
  int n = 0;
  for (size_t i = 0; i < c.lignes.size() && i < e.entrees.size(); ++i)
    for (int a : e.entrees[i].places)
      if (a >= 0 && conflit_niveau(c, p, a, c.lignes[i], 1)) ++n;
  return n;
}

void BM_Recherche60Poules80Arbitres(benchmark::State& state) {
  const ContexteAffect c = essai::contexte_poules(42);
  uint64_t graine = 1;
  int conflits = 0, remplissage = 0, qualite = 0, essais = 0;
  for (auto _ : state) {
    const EtatAffect e = chercher(c, graine++, essais);
    conflits = conflits_interdits(c, e);
    remplissage = e.remplissage;
    qualite = e.qualite;
  }
  state.counters["conflits_interdits"] = conflits;
  state.counters["remplissage"] = remplissage;
  state.counters["qualite"] = qualite;
  state.counters["essais"] = essais;
}
BENCHMARK(BM_Recherche60Poules80Arbitres)->Unit(benchmark::kMillisecond);

void BM_Recherche190MatchsA256A128(benchmark::State& state) {
  const ContexteAffect c = essai::contexte_matchs(42);
  uint64_t graine = 1;
  int conflits = 0, remplissage = 0, essais = 0;
  for (auto _ : state) {
    const EtatAffect e = chercher(c, graine++, essais);
    conflits = conflits_interdits(c, e);
    remplissage = e.remplissage;
  }
  state.counters["conflits_interdits"] = conflits;
  state.counters["remplissage"] = remplissage;
  state.counters["essais"] = essais;
}
BENCHMARK(BM_Recherche190MatchsA256A128)->Unit(benchmark::kMillisecond);

void BM_Evaluation190Lignes(benchmark::State& state) {
  const ContexteAffect c = essai::contexte_matchs(5);
  EtatAffect e = essai::etat_vide(c);
  Alea alea(3);
  const Poids p = lire_poids(c.barres, c.modes);
  affecter_phase(c, p, e, 1, alea);
  affecter_phase(c, p, e, 2, alea);
  for (auto _ : state) benchmark::DoNotOptimize(evaluer_affectation(c, p, e, alea));
}
BENCHMARK(BM_Evaluation190Lignes)->Unit(benchmark::kMillisecond);

// What the window's timer does on the main thread while the worker runs.
void BM_TicMinuterieEnRecherche(benchmark::State& state) {
  essai::preparer_langage_et_textes();
  const ContexteAffect c = essai::contexte_matchs(7);
  RechercheAffectation r;
  r.preparer(c, essai::etat_vide(c), 1, 11);
  r.demarrer();
  ContexteAffect affichage;
  affichage.modes = c.modes;
  for (auto _ : state) {
    const std::vector<EtatAffect> l = r.classement();
    size_t n = 0;
    for (size_t i = 0; i < l.size() && i < 10; ++i)
      n += textes_imperfections(affichage, l[i]).size();
    benchmark::DoNotOptimize(n);
    if (!r.en_cours()) r.tic(true) == RechercheAffectation::Tic::pause ? r.demarrer() : false;
  }
  r.demander_pause();
  r.attendre();
}
BENCHMARK(BM_TicMinuterieEnRecherche)->Unit(benchmark::kMillisecond);

// The final quality of the 60-pool search over 50 seeds (printed once; the figure must not get
// worse with any optimisation).
void BM_EtendueQualite50Graines(benchmark::State& state) {
  const ContexteAffect c = essai::contexte_poules(42);
  static bool imprime = false;
  for (auto _ : state) {
    std::vector<int> q;
    int conflits = 0, essais = 0;
    for (uint64_t g = 1; g <= 50; ++g) {
      const EtatAffect e = chercher(c, g, essais);
      q.push_back(e.qualite);
      conflits += conflits_interdits(c, e);
    }
    std::sort(q.begin(), q.end());
    state.counters["min"] = q.front();
    state.counters["mediane"] = q[q.size() / 2];
    state.counters["max"] = q.back();
    state.counters["conflits_interdits"] = conflits;
    if (!imprime) {
      imprime = true;
      std::printf(
          "final quality over 50 seeds: min %d, median %d, max %d (of 1000); forbidding conflicts "
          "%d\n",
          q.front(), q[q.size() / 2], q.back(), conflits);
    }
  }
}
BENCHMARK(BM_EtendueQualite50Graines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace valdore
