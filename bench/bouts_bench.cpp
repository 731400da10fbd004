// The entry of bouts and the rankings of the tables phase: an A512 filled result by result,
// each result entered by its code and stored under the scoring rules, with the progress of
// the tables run after each result (target: under 2 ms per result); and the ranking after
// the tables with the general ranking of 400 fencers over three rounds of pools and an A512
// (under 20 ms), and of 200 to 800 fencers (an A1024), with the exponent of its growth.
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "services/pool_services.h"
#include "table_bench_fixture.h"
#include "tables/bout_results.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/general_ranking.h"
#include "tables/match_codes.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_progress.h"
#include "tables/table_rankings.h"
#include "tables/table_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

using namespace banc;

// Ranking groups down the series: the final's winner first, the losers of a table of t
// places from t/2 + 1.
void groupes(int grand) {
  int g = 1;
  Alo* finale = description_tableau_de(StrToSym("a2"));
  put_prop(finale, IntToEnt(g), StrToSym("groupe_clasmt_vainqueur"));
  put_prop(finale, IntToEnt(1), StrToSym("rang_premier_vainqueur"));
  for (int t = 2; t <= grand; t *= 2) {
    Alo* d = description_tableau_de(StrToSym("a" + std::to_string(t)));
    put_prop(d, IntToEnt(++g), StrToSym("groupe_clasmt_battus"));
    put_prop(d, IntToEnt(t / 2 + 1), StrToSym("rang_premier_battu"));
  }
}

// The pending matches of the tables in progress, as (table, number).
std::vector<std::pair<Alo*, int>> a_saisir() {
  std::vector<std::pair<Alo*, int>> r;
  for (Alo* c = get_prop(competition_courante(), StrToSym("tableaux_en_cours")); consp(c);
       c = cdr(c)) {
    Alo* t = get_tableau(car(c));
    int n = 0;
    for (Alo* m = matches_tableau(t); m; m = cdr(m)) {
      ++n;
      Alo* l = liste_match(car(m));
      if (match_a_deux_tireurs(l) && !nieme(l, M_VAINQUEUR)) r.emplace_back(car(c), n);
    }
  }
  return r;
}

void BM_A512ResultatParResultat(benchmark::State& state) {
  Banc b(512);
  b.serie("a", 512, 2, "((classement_initial 1 512))", "classement_initial");
  groupes(512);
  b.classement(512);
  put_prop(formule_courante(), IntToEnt(15), StrToSym("nombre_touches_tableaux"));
  std::vector<std::pair<Alo*, int>> file;
  int64_t resultats = 0;
  for (auto _ : state) {
    if (file.empty()) {
      state.PauseTiming();
      b.remettre_au_debut();
      initialisation_donnees_tableaux("banc");
      if (!constituer()) state.SkipWithError("constitution failed");
      actualiser_etat();
      file = a_saisir();
      state.ResumeTiming();
      if (file.empty()) break;
    }
    const auto [nom, n] = file.back();
    file.pop_back();
    EtatSaisie s;
    s.sorte = StrToSym("match");
    s.match = decode_match_et_verifie(code_match(nom, n), StrToSym("match"));
    s.score1 = "15";
    s.score2 = "9";
    if (!memoriser_match(s)) state.SkipWithError("result refused");
    actualiser_etat();
    ++resultats;
    if (file.empty()) {
      state.PauseTiming();
      file = a_saisir();
      state.ResumeTiming();
    }
  }
  state.counters["results"] = static_cast<double>(resultats);
}
BENCHMARK(BM_A512ResultatParResultat)->Unit(benchmark::kMicrosecond);

// The general ranking's best time at each size measured, for the exponent (the best times,
// so that the exponent holds on a shared, busy machine).
std::map<int, double> temps_classement_ms;

// n fencers (400 by default) over three rounds of pools (90 %, then 80 %, then 75 % go on)
// and an A of the power of two above the qualified.
void BM_ClassementsApresTableaux(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int fins[] = {n * 9 / 10, n * 8 / 10, n * 3 / 4};
  int tableau = 2;
  while (tableau < fins[2]) tableau *= 2;
  Banc b(n);
  b.serie("a", tableau, 2, "((classement_initial 1 " + std::to_string(tableau) + "))",
          "classement_initial");
  groupes(tableau);
  int dans = n;
  for (int t = 1; t <= 3; ++t) {
    Alo* l = nullptr;
    for (int i = dans; i-- > 0;)
      l = cons(liste3(StrToSym(i < fins[t - 1] ? "q" : "e"), IntToEnt(i + 1),
                      b.entites[static_cast<size_t>(i)]),
               l);
    stocker_classement("claspou_fin_" + std::to_string(t), t, l);
    dans = fins[t - 1];
  }
  for (Alo*& o : b.tours) dereferencer(o);
  b.tours.clear();
  for (int f : fins) {
    Alo* tour = creer_objet();
    put_prop(tour, IntToEnt(f), StrToSym("entites_fin"));
    incr_compte(tour);
    b.tours.push_back(tour);
  }
  b.classement(fins[2]);
  initialisation_donnees_tableaux("banc");
  if (!constituer()) state.SkipWithError("constitution failed");
  for (int k = 0; k < 12; ++k) tout_jouer();
  actualiser_etat();
  if (get_prop(formule_courante(), StrToSym("etat")) != StrToSym("termine"))
    state.SkipWithError("not finished");
  double meilleur = 1e30;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    calculer_clas_gene(false);
    benchmark::DoNotOptimize(classement_stocke("clas_gene"));
    meilleur =
        std::min(meilleur,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut)
                     .count());
  }
  temps_classement_ms[n] = meilleur;
  state.counters["ms_meilleur"] = meilleur;
  if (longueur(classement_stocke("clas_gene")) != n)
    state.SkipWithError("general ranking incomplete");
}
BENCHMARK(BM_ClassementsApresTableaux)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

// The exponent of the general ranking's growth over 200 to 800 fencers (least squares of
// log time over log fencers); n log n shows as a little above 1.
void BM_ClassementGeneralExposant(benchmark::State& state) {
  for (auto _ : state) {
  }
  if (temps_classement_ms.size() < 2) {
    state.SkipWithError("the general ranking was not measured");
    return;
  }
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double k = static_cast<double>(temps_classement_ms.size());
  for (const auto& [n, t] : temps_classement_ms) {
    const double x = std::log(n), y = std::log(t);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  state.counters["exposant"] = (k * sxy - sx * sy) / (k * sxx - sx * sx);
}
BENCHMARK(BM_ClassementGeneralExposant)->Iterations(1);

}  // namespace
}  // namespace valdore
