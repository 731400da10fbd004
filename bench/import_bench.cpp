// Imports into the reserves and from them: reading a 20,000-fencer FFF ranking into the
// reserve (target: under 500 ms), importing one fencer from a reserve of 20,000 into a
// table of 400 with the automatic merge of affiliations that follows (under 20 ms),
// importing all 400 entries of a federation list (under 2 s), and listing the duplicates
// of a 3,000-club table with the approximate name match (under 300 ms).
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/duplicates.h"
#include "entities/entity_editing.h"
#include "entities/entity_import.h"
#include "entities/entity_merge.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/reserve.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// The setup runs once per process: the first call initializes the static and later calls find it
// set, so every benchmark can start with it, even when a filter runs just one of them.
void preparer() {
  static const bool fait = [] {
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    Alo* c = creer_objet();
    put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), c);
    installer_services_entites();
    fixer_alphabet_latin(true);
    return true;
  }();
  (void)fait;
}

// A made-up name of n letters from a number (distinct numbers, distinct names).
std::string nom_de(int i, int lettres) {
  std::string r;
  for (int k = 0; k < lettres; ++k) {
    r += static_cast<char>('A' + i % 26);
    // The added k * 7 keeps the later letters from all being A once i has been divided down to
    // zero: nom_de(27, 5) takes the remainders 1, 1, 7, 14, 21 and gives BBHOV. The number must
    // not be negative, or the remainder would fall outside the letters.
    i = i / 26 + k * 7;
  }
  return r;
}

// An FFF ranking of n fencers spread over the clubs of 13 leagues.
std::string ecrire_fff(int n, int clubs) {
  // The process number keeps two runs at the same time apart. The club count is not part of the
  // name, so a second call with the same n overwrites the first file.
  const fs::path p = fs::temp_directory_path() / ("valdore_bench_import_" + std::to_string(n) +
                                                  "_" + std::to_string(::getpid()) + ".fff");
  std::ofstream f(p, std::ios::binary);
  f << "FFF;WIN;classement;FFE\r\n01/01/2024;;;;\r\n";
  for (int i = 0; i < n; ++i) {
    // The league comes from the club's number, so a club stays in one league: with 1,500 clubs,
    // fencer 1,514 falls in club 14 and so in league 1.
    const int c = i % clubs;
    f << nom_de(i, 8) << "," << nom_de(i * 31 + 7, 6) << ",01/02/2000,M,FRA;,,;"
      << 100000000000LL + i << ",LIGUE " << c % 13 << ",CLUB " << nom_de(c, 5) << "," << i + 1
      << "," << (n - i) / 10.0 << ";\r\n";
  }
  // The stream closes as the function returns, so the caller can read the complete file. Removing
  // it is left to the caller.
  return p.string();
}

// The order of the five tables matters, since they are reached by position: 2 is the clubs, 3 the
// fencers.
struct Tables {
  std::vector<std::unique_ptr<TFicheEntites>> t;
  Tables() {
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"})
      t.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
  }
  TFicheEntites& tireurs() { return *t[3]; }
  void vider_reserves() {
    for (auto& x : t) x->vider_reserve();
  }
  void vider() {
    // Goes backwards, so the fencers are emptied before the clubs, leagues and nations.
    for (auto it = t.rbegin(); it != t.rend(); ++it) (*it)->vider();
  }
};

void BM_LireFffDansLaReserve(benchmark::State& state) {
  preparer();
  const std::string f = ecrire_fff(20000, 1500);
  Tables tables;
  for (auto _ : state) {
    importer_fichier(StrToSym("tireur"), f);
    state.PauseTiming();
    if (longueur(tables.tireurs().liste_reserve) != 20000)
      state.SkipWithError("not every fencer read");
    // Empties the reserves outside the timing, so that the next reading starts afresh and the
    // count of 20,000 holds again.
    tables.vider_reserves();
    state.ResumeTiming();
  }
  fs::remove(f);
}
BENCHMARK(BM_LireFffDansLaReserve)->Unit(benchmark::kMillisecond);

void BM_ImporterUnDeLaReserve(benchmark::State& state) {
  preparer();
  const std::string f = ecrire_fff(20000, 1500);
  Tables tables;
  importer_fichier(StrToSym("tireur"), f);
  TFicheEntites& t = tables.tireurs();
  // A table of 400 fencers taken from the reserve.
  Alo* premiers = firstn(t.liste_reserve, 400);
  // Holds the list for the length of the import; the matching release follows it.
  incr_compte(premiers);
  importertous(&t, premiers, false);
  dereferencer(premiers);
  // Far beyond the 400 fencers already taken, so the one chosen is not yet in the table.
  Alo* choisi = nthcdr(t.liste_reserve, 10000);
  choisi = car(choisi);
  for (auto _ : state) {
    Alo* e = importer_de_reserve(&t, choisi);
    fusionner_doublons_affiliations();
    state.PauseTiming();
    if (nb_entites(StrToSym("tireur")) != 401) state.SkipWithError("not imported");
    // Takes the imported fencer out again, untimed, to return to 400 rows; otherwise the next
    // iteration would count 402.
    for (int r = 1; r < t.nb_lignes(); ++r)
      if (t.entite(r) == e) t.supprimer_ligne_entite(r);
    state.ResumeTiming();
  }
  tables.vider();
  tables.vider_reserves();
  fs::remove(f);
}
BENCHMARK(BM_ImporterUnDeLaReserve)->Unit(benchmark::kMillisecond);

void BM_ImporterTousUneListeDe400(benchmark::State& state) {
  preparer();
  const std::string f = ecrire_fff(400, 250);
  Tables tables;
  for (auto _ : state) {
    // Emptying the tables and reading the file again are untimed: each iteration needs a full
    // reserve and an empty table, and only the import is measured.
    state.PauseTiming();
    tables.vider();
    tables.vider_reserves();
    importer_fichier(StrToSym("tireur"), f);
    state.ResumeTiming();
    importer_reserve_tous(&tables.tireurs(), false);
    state.PauseTiming();
    if (nb_entites(StrToSym("tireur")) != 400) state.SkipWithError("not every fencer imported");
    state.ResumeTiming();
  }
  tables.vider();
  fs::remove(f);
}
BENCHMARK(BM_ImporterTousUneListeDe400)->Unit(benchmark::kMillisecond);

void BM_DoublonsDe3000Clubs(benchmark::State& state) {
  preparer();
  Tables tables;
  TFicheEntites& clubs = *tables.t[2];
  // The table is filled once, before the timed loop, with all the insertions inside a single
  // update.
  clubs.debut_maj();
  for (int i = 0; i < 3000; ++i) {
    Alo* c = nouvel_objet(StrToSym("club"));
    put_prop(c, StrToChaine("CERCLE " + nom_de(i, 7)), sym_nom());
    clubs.inserer_ligne(c);
  }
  clubs.fin_maj();
  for (auto _ : state) {
    // A new list and count for each iteration, so that results do not pile up from one to the
    // next.
    std::vector<std::string> lignes;
    int n = 0;
    lister_doublons(&clubs, true, lignes, n);
    benchmark::DoNotOptimize(n);
  }
  tables.vider();
}
BENCHMARK(BM_DoublonsDe3000Clubs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
