// Sorting entities along an order of the dictionary. Target: 20,000 fencers sorted by the
// structure order (nation, league, club, name, first name) within twice a plain stable sort
// of precomputed keys (BM_TriStableDeCles), and the list text sort within twice a stable
// sort of the same texts (BM_TriStableDeTextes).
#include "base/code_page.h"
#include "dictionary/data_dictionary.h"
#include "entities/orders.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace valdore {
namespace {

// A fixed pseudo-random sequence, so that every run sorts the same entities.
uint32_t suivant(uint32_t& graine) {
  graine = graine * 1664525u + 1013904223u;
  return graine >> 8;
}

std::string nom_hasard(uint32_t& graine, size_t longueur) {
  std::string n;
  for (size_t i = 0; i < longueur; ++i) n += static_cast<char>('A' + suivant(graine) % 26);
  return n;
}

// Fencers spread over 60 nations, 400 leagues and 3,000 clubs, the way a large entry
// list of an open event looks; the entities are held for the whole benchmark.
struct Entites {
  std::vector<Alo*> tireurs;
  std::vector<Alo*> affiliations;

  explicit Entites(int n) {
    uint32_t graine = 12345;
    Symbole* nom = sym_nom();
    auto objet = [&](const char* classe, const std::string& texte) {
      Objet* o = creer_objet();
      incr_compte(o);
      put_prop(o, StrToSym(classe), sym_classe());
      put_prop(o, new Chaine(texte), nom);
      return o;
    };
    std::vector<Alo*> nations, ligues, clubs;
    for (int i = 0; i < 60; ++i) nations.push_back(objet("nation", nom_hasard(graine, 3)));
    for (int i = 0; i < 400; ++i) ligues.push_back(objet("ligue", nom_hasard(graine, 8)));
    for (int i = 0; i < 3000; ++i) clubs.push_back(objet("club", nom_hasard(graine, 12)));
    for (int i = 0; i < n; ++i) {
      Objet* t = objet("tireur", nom_hasard(graine, 4 + suivant(graine) % 8));
      put_prop(t, new Chaine(nom_hasard(graine, 6)), StrToSym("prenom"));
      put_prop(t, nations[suivant(graine) % nations.size()], StrToSym("nation1"));
      put_prop(t, ligues[suivant(graine) % ligues.size()], StrToSym("ligue1"));
      put_prop(t, clubs[suivant(graine) % clubs.size()], StrToSym("club1"));
      tireurs.push_back(t);
    }
    affiliations.insert(affiliations.end(), nations.begin(), nations.end());
    affiliations.insert(affiliations.end(), ligues.begin(), ligues.end());
    affiliations.insert(affiliations.end(), clubs.begin(), clubs.end());
  }
  ~Entites() {
    for (Alo*& t : tireurs) dereferencer(t);
    for (Alo*& a : affiliations) dereferencer(a);
  }
};

// The best time of one iteration of each reference, in seconds, for the ratio the sorts
// report: the best times, so that the ratio holds on a shared, busy machine.
double reference_cles = 0, reference_textes = 0;

// The reference: a plain stable sort of pointers to precomputed keys of the same fencers (the
// lower-case texts of nation, league, club, name and first name), the keys computed outside
// the timing; the pointers are sorted, the keys do not move.
void BM_TriStableDeCles(benchmark::State& state) {
  init_atomes();
  Entites e(static_cast<int>(state.range(0)));
  using Cle = std::array<std::string, 5>;
  auto nom_de = [](Alo* o) {
    return o ? minuscules(AloToTexte(get_prop(o, sym_nom()))) : std::string();
  };
  std::vector<std::pair<Cle, Alo*>> cles;
  for (Alo* t : e.tireurs)
    cles.emplace_back(
        Cle{nom_de(get_prop(t, StrToSym("nation1"))), nom_de(get_prop(t, StrToSym("ligue1"))),
            nom_de(get_prop(t, StrToSym("club1"))), nom_de(t),
            minuscules(AloToTexte(get_prop(t, StrToSym("prenom"))))},
        t);
  reference_cles = 1e30;
  using Entree = std::pair<Cle, Alo*>;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<const Entree*> copie;
    for (const Entree& c : cles) copie.push_back(&c);
    state.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    std::stable_sort(copie.begin(), copie.end(),
                     [](const Entree* a, const Entree* b) { return a->first < b->first; });
    benchmark::DoNotOptimize(copie.data());
    reference_cles =
        std::min(reference_cles,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriStableDeCles)->Arg(20000)->Unit(benchmark::kMillisecond);

// The list text sort (trier_inf on 20,000 texts) beside a stable sort of the same texts.

void BM_TriStableDeTextes(benchmark::State& state) {
  uint32_t graine = 77;
  std::vector<std::string> textes;
  for (int i = 0; i < state.range(0); ++i)
    textes.push_back(minuscules(nom_hasard(graine, 4 + suivant(graine) % 8)));
  reference_textes = 1e30;
  for (auto _ : state) {
    state.PauseTiming();
    auto copie = textes;
    state.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    std::stable_sort(copie.begin(), copie.end());
    benchmark::DoNotOptimize(copie.data());
    reference_textes =
        std::min(reference_textes,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriStableDeTextes)->Arg(20000)->Unit(benchmark::kMillisecond);

// Sorts a fresh list of the elements at each iteration with the sort given (the list is
// built and freed outside the timing) and reports its best time over the reference's.
template <class Tri>
void mesurer_tri(benchmark::State& state, const std::vector<Alo*>& elements, Tri trier_liste,
                 double reference) {
  double secondes = 1e30;
  for (auto _ : state) {
    state.PauseTiming();
    Alo* l = nullptr;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) l = cons(*it, l);
    state.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    l = trier_liste(l);
    benchmark::DoNotOptimize(l);
    secondes = std::min(
        secondes, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    state.PauseTiming();
    liberer_cellules(l);
    state.ResumeTiming();
  }
  if (reference > 0 && reference < 1e30) state.counters["ratio"] = secondes / reference;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The program's sorts, after their references so that they report the ratio.
void BM_TrierOrdreStructure(benchmark::State& state) {
  init_atomes();
  init_primitives();
  init_symboles();
  fixer_chaines_uniques(false);
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  Alo* ordre = ordre_de_classe(StrToSym("tireur"), StrToSym("ordre_structure"));
  Entites e(static_cast<int>(state.range(0)));
  mesurer_tri(
      state, e.tireurs, [ordre](Alo* l) { return trier_selon_ordre(ordre, l); }, reference_cles);
}
BENCHMARK(BM_TrierOrdreStructure)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TrierTextes(benchmark::State& state) {
  init_atomes();
  uint32_t graine = 77;
  std::vector<Alo*> textes;
  for (int i = 0; i < state.range(0); ++i) {
    Alo* t = new Chaine(nom_hasard(graine, 4 + suivant(graine) % 8));
    incr_compte(t);
    textes.push_back(t);
  }
  mesurer_tri(
      state, textes, [](Alo* l) { return trier_inf(l); }, reference_textes);
  for (Alo*& t : textes) dereferencer(t);
}
BENCHMARK(BM_TrierTextes)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
