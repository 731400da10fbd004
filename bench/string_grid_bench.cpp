// String grid of an entity table: filling, reordering and deleting rows of a 10,000-row,
// 12-column grid with an object on each row, as a table window does when it loads, sorts
// and edits its entities.
#include "platform/string_grid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr int LIGNES = 10000;
constexpr int COLONNES = 12;

// Row 0 stays unfilled, so the grid has 10,001 rows and `objets` needs as many elements, its
// element 0 unused. The grid is handed addresses into `objets`, so callers declare the vector
// first, to be destroyed last.
void remplir(valdore::GrilleTexte& g, std::vector<int>& objets) {
  g.debut_maj();
  g.fixer_nb_colonnes(COLONNES);
  g.fixer_nb_lignes(LIGNES + 1);
  for (int l = 1; l <= LIGNES; ++l) {
    // Row 2, column 3 gets "Text 65"; as 12 columns fit within the step of 31, no two cells share
    // a text.
    for (int c = 0; c < COLONNES; ++c) g.fixer_cellule(c, l, "Text " + std::to_string(l * 31 + c));
    g.fixer_objet_ligne(l, &objets[static_cast<size_t>(l)]);
  }
  g.fin_maj();
}

void BM_RemplirGrille(benchmark::State& state) {
  std::vector<int> objets(LIGNES + 1);
  for (auto _ : state) {
    // A new grid each time, so its construction and destruction are timed too.
    valdore::GrilleTexte g("g");
    remplir(g, objets);
    benchmark::DoNotOptimize(g.cellule(3, LIGNES));
  }
  state.SetItemsProcessed(state.iterations() * LIGNES);
}
BENCHMARK(BM_RemplirGrille)->Unit(benchmark::kMillisecond);

void BM_OrdonnerLignes(benchmark::State& state) {
  std::vector<int> objets(LIGNES + 1);
  valdore::GrilleTexte g("g");
  remplir(g, objets);
  std::vector<int> ordre(LIGNES);
  std::iota(ordre.begin(), ordre.end(), 0);
  // The fixed seed repeats the same orders on every run.
  std::mt19937 hasard(7);
  for (auto _ : state) {
    // Each shuffle starts from the previous order and counts in the time.
    std::shuffle(ordre.begin(), ordre.end(), hasard);
    g.ordonner_lignes(1, ordre);
  }
  state.SetItemsProcessed(state.iterations() * LIGNES);
}
BENCHMARK(BM_OrdonnerLignes)->Unit(benchmark::kMillisecond);

void BM_SupprimerPremiereLigne(benchmark::State& state) {
  std::vector<int> objets(LIGNES + 1);
  valdore::GrilleTexte g("g");
  remplir(g, objets);
  for (auto _ : state) {
    g.supprimer_ligne(1);
    // Adding a row at the end keeps the count at 10,001 for the next deletion.
    g.inserer_ligne(g.nb_lignes());
  }
}
BENCHMARK(BM_SupprimerPremiereLigne)->Unit(benchmark::kMicrosecond);

void BM_ChercherObjet(benchmark::State& state) {
  std::vector<int> objets(LIGNES + 1);
  valdore::GrilleTexte g("g");
  remplir(g, objets);
  // The object sought is the last row's, the farthest for a search from the top.
  for (auto _ : state) benchmark::DoNotOptimize(g.ligne_de_objet(&objets[LIGNES]));
}
BENCHMARK(BM_ChercherObjet)->Unit(benchmark::kMicrosecond);

}  // namespace
