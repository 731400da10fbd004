// Interning tables, the list sort and property lookup.
//
// The tables are filled once with 10^6 realistic names (fencers "DUPONT Jean", times of day
// "14:30", match codes "A32-12"); the lookups then hit present entries. The counters report
// the table's shape: heads, entries, mean and longest chain.
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/random_source.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace valdore {
namespace {

// 10^6 distinct texts of the kinds a competition interns.
const std::vector<std::string>& textes_realistes() {
  static const std::vector<std::string> textes = [] {
    const char* syllabes[] = {"DU",   "PON",  "MAR",  "TIN",  "BER", "NARD",  "LE",  "ROY",
                              "MO",   "REAU", "GAR",  "NIER", "FON", "TAINE", "CHE", "VAL",
                              "LIER", "GI",   "RAUD", "BO",   "NET", "FAU",   "RE",  "LA",
                              "COS",  "TE",   "VIN",  "CENT", "RO",  "USSEL"};
    const char* prenoms[] = {
        "Jean",  "Marie",       "Pierre", "Luc",   "Anne",    "Paul",   "Julie", "Louis",
        "Emma",  "Hugo",        "Lea",    "Jules", "Chloe",   "Adam",   "Ines",  "Noah",
        "Manon", "Tom",         "Sarah",  "Leo",   "Camille", "Nathan", "Zoe",   "Arthur",
        "Alice", "Jean-Pierre", "Sophie", "Marc",  "Claire",  "Eric",   "Laura", "Yann",
        "Elise", "Denis",       "Agathe", "Remi",  "Lucie",   "Bruno",  "Nina",  "Victor"};
    std::vector<std::string> t;
    t.reserve(1000000);
    for (int h = 0; h < 24; ++h)
      for (int m = 0; m < 60; ++m)
        t.push_back((h < 10 ? "0" : "") + std::to_string(h) + ":" + (m < 10 ? "0" : "") +
                    std::to_string(m));
    for (char lettre = 'A'; lettre <= 'H'; ++lettre)
      for (int p = 1; p <= 99; ++p)
        for (int n = 1; n <= 99; ++n)
          t.push_back(std::string(1, lettre) + std::to_string(p) + "-" + std::to_string(n));
    for (const char* a : syllabes)
      for (const char* b : syllabes)
        for (const char* c : syllabes)
          for (const char* p : prenoms) {
            if (t.size() >= 1000000) return t;
            t.push_back(std::string(a) + b + c + " " + p);
          }
    return t;
  }();
  return textes;
}

void remplir_symboles() {
  static bool fait = [] {
    for (const std::string& t : textes_realistes()) StrToSym(t);
    return true;
  }();
  (void)fait;
}

void remplir_chaines() {
  static bool fait = [] {
    fixer_chaines_uniques(true);
    for (const std::string& t : textes_realistes()) StrToChaine(t);
    return true;
  }();
  (void)fait;
}

// 10^6 distinct integers spread over the 32-bit range.
int32_t entier_du_banc(int64_t i) { return static_cast<int32_t>(i * 4099 - 2000000000); }

void remplir_entiers() {
  static bool fait = [] {
    for (int64_t i = 0; i < 1000000; ++i) IntToEnt(entier_du_banc(i));
    return true;
  }();
  (void)fait;
}

void forme_table(benchmark::State& state, TableAtomes t) {
  StatistiquesTable s = statistiques_table(t);
  state.counters["heads"] = static_cast<double>(s.tetes);
  state.counters["entries"] = static_cast<double>(s.entrees);
  state.counters["mean_chain"] = s.moyenne;
  state.counters["longest_chain"] = static_cast<double>(s.plus_longue);
}

// Interning 10^6 texts, measured once from an empty table (new names each run).
void BM_InternerUnMillionDeSymboles(benchmark::State& state) {
  static int passage = 0;
  const auto& textes = textes_realistes();
  for (auto _ : state) {
    std::string prefixe = "run" + std::to_string(passage++) + " ";
    for (const std::string& t : textes) benchmark::DoNotOptimize(StrToSym(prefixe + t));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(textes.size()));
  forme_table(state, TableAtomes::symboles);
}
BENCHMARK(BM_InternerUnMillionDeSymboles)->Iterations(1)->Unit(benchmark::kMillisecond);

// A lookup of a present symbol among 10^6 (StrToSym lower-cases the name first).
void BM_StrToSymPresent(benchmark::State& state) {
  init_atomes();
  remplir_symboles();
  const auto& textes = textes_realistes();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StrToSym(textes[i]));
    i = (i + 7919) % textes.size();
  }
  forme_table(state, TableAtomes::symboles);
}
BENCHMARK(BM_StrToSymPresent);

// A lookup of a present text among 10^6 in unique-strings mode.
void BM_StrToChainePresente(benchmark::State& state) {
  init_atomes();
  remplir_chaines();
  const auto& textes = textes_realistes();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StrToChaine(textes[i]));
    i = (i + 7919) % textes.size();
  }
  forme_table(state, TableAtomes::chaines);
}
BENCHMARK(BM_StrToChainePresente);

void BM_IntToEntPresent(benchmark::State& state) {
  init_atomes();
  remplir_entiers();
  int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IntToEnt(entier_du_banc(i)));
    i = (i + 104729) % 1000000;
  }
  forme_table(state, TableAtomes::entiers);
}
BENCHMARK(BM_IntToEntPresent);

bool avant_texte(Alo*, Alo* a, Alo* b) { return inf(a, b); }

// The merge sort of 10^5 cells holding texts, from a shuffled order each time.
void BM_TrierCentMilleTextes(benchmark::State& state) {
  init_atomes();
  bool uniques = chaines_uniques();
  fixer_chaines_uniques(false);
  const auto& textes = textes_realistes();
  std::vector<Alo*> items;
  for (size_t i = 0; i < 100000; ++i)
    items.push_back(StrToChaine(textes[(i * 7919) % textes.size()]));
  Alo* l = TListToListe(items);
  SourceHasard::commune().semer(1);
  for (auto _ : state) {
    state.PauseTiming();
    liste_hasard(l);
    state.ResumeTiming();
    l = trier(avant_texte, nullptr, l);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  liberer(l);
  fixer_chaines_uniques(uniques);
}
BENCHMARK(BM_TrierCentMilleTextes)->Unit(benchmark::kMillisecond);

// trier over texts with the generic comparison (inf) at 1,000, 10,000 and 100,000 rows,
// against the reference: a stable sort of pointers to precomputed keys of the same texts
// (their folded forms, compared as inf compares them: the same order), the keys made
// outside the timing. Target: the ratio at most 2.
void BM_TrierTextesContreCles(benchmark::State& state) {
  init_atomes();
  bool uniques = chaines_uniques();
  fixer_chaines_uniques(false);
  const auto& textes = textes_realistes();
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<Alo*> items;
  for (size_t i = 0; i < n; ++i)
    items.push_back(StrToChaine(textes[(i * 7919 + 13) % textes.size()]));
  Alo* l = TListToListe(items);
  std::vector<TextePlie> cles;
  for (Alo* t : items) cles.push_back(plier_texte(static_cast<Chaine*>(t)->texte));
  const bool latin = alphabet_latin();
  SourceHasard::commune().semer(1);
  // The best time of each, so that the ratio holds on a shared, busy machine.
  double programme = 1e30, reference = 1e30;
  for (auto _ : state) {
    state.PauseTiming();
    liste_hasard(l);
    std::vector<const TextePlie*> pointeurs;
    for (const TextePlie& c : cles) pointeurs.push_back(&c);
    for (size_t i = pointeurs.size(); i > 1; --i)
      std::swap(
          pointeurs[i - 1],
          pointeurs[static_cast<size_t>(SourceHasard::commune().entier(static_cast<int64_t>(i)))]);
    state.ResumeTiming();
    auto debut = std::chrono::steady_clock::now();
    l = trier(avant_texte, nullptr, l);
    programme = std::min(
        programme, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    debut = std::chrono::steady_clock::now();
    std::stable_sort(
        pointeurs.begin(), pointeurs.end(),
        [latin](const TextePlie* a, const TextePlie* b) { return inferieur_plie(*a, *b, latin); });
    benchmark::DoNotOptimize(pointeurs.data());
    reference = std::min(
        reference, std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
  if (reference < 1e30) state.counters["ratio"] = programme / reference;
  liberer(l);
  fixer_chaines_uniques(uniques);
}
BENCHMARK(BM_TrierTextesContreCles)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// get_prop on an object of 80 properties: keys found at every place, and a missing key.
struct Objet80 {
  Alo* objet = creer_objet();
  std::vector<Symbole*> cles;
  Symbole* absente = StrToSym("cle_absente_du_banc");
  Objet80() {
    for (int i = 0; i < 80; ++i) {
      cles.push_back(StrToSym("champ_" + std::to_string(i)));
      put_prop(objet, IntToEnt(i), cles.back());
    }
  }
  ~Objet80() { liberer(objet); }
};

void BM_GetPropTrouvee(benchmark::State& state) {
  init_atomes();
  Objet80 o;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(get_prop(o.objet, o.cles[i]));
    i = (i + 37) % o.cles.size();
  }
}
BENCHMARK(BM_GetPropTrouvee);

void BM_GetPropAbsente(benchmark::State& state) {
  init_atomes();
  Objet80 o;
  for (auto _ : state) benchmark::DoNotOptimize(get_prop(o.objet, o.absente));
}
BENCHMARK(BM_GetPropAbsente);

}  // namespace
}  // namespace valdore
