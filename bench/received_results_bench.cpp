// A burst of 300 received results on the main computer: a team round finishing on 30
// pistes, each of its 30 team matches of the table of 64 sending its nine relay bouts and
// its final result. Reported: the time per element and the longest time one element holds
// the main thread (target: the longest stall under 100 ms).
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/general_matches.h"
#include "tables/received_results.h"
#include "tables/team_matches.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace valdore {
namespace {

using namespace banc;

// Times how received results are applied to a table of 64 teams, element by element. The hooks
// class passes the creation and update of general matches to the real functions, so their cost is
// counted. The benchmark builds the table, gives 30 matches their line-ups and relay order, and
// prepares 300 elements outside the timed loop. Each pass first clears the matches with the timer
// paused, then applies the elements in order, keeping the longest single time and the number of
// refusals.
class CrochetsMatchsGen : public CrochetsBanc {
 public:
  // The call names the valdore namespace because the member has the same name and would hide the
  // free function.
  void creer_matchs_gen_tableau(Alo* tableau, int) override {
    valdore::creer_matchs_gen_tableau(nullptr, tableau, -1);
  }
  void maj_match_gen(Alo* tableau, int numero) override { maj_match_gen_tableau(tableau, numero); }
};

// Values are stored as strings, numbers included, so an element holds text attributes throughout.
Alo* attribut(Alo* e, const char* cle, const std::string& valeur) {
  put_prop(e, StrToChaine(valeur), StrToSym(cle));
  return e;
}

std::string cle_de(Alo* entite) { return AloToTexte(get_prop(entite, sym_cle())); }

void BM_RafaleDeResultatsRecus(benchmark::State& state) {
  // Entities 0 to 63 are the teams, and the 192 after them are the fencers, three per team.
  Banc b(64 + 64 * 3);
  CrochetsMatchsGen crochets;
  crochets.dossier = b.crochets.dossier;
  // The hooks are installed before the table is built, so that its construction already goes
  // through them.
  installer_crochets_tableaux(&crochets);
  vider_matchs_gen();
  put_prop(val_symbole(StrToSym("ma_competition")), StrToSym("par_equipes"),
           StrToSym("type_compe"));
  b.serie("a", 64, 2, "((classement_initial 1 64))", "classement_initial");
  b.classement(64);
  initialisation_donnees_tableaux("banc");
  constituer();
  Alo* a64 = get_tableau(StrToSym("a64"));
  // Line-ups of three fencers per team and the relay order of every match.
  const std::string bas = "312132123", haut = "654645465";
  std::vector<Alo*> elements;
  for (int n = 1; n <= 30; ++n) {
    Alo* m = match_no(a64, n);
    Alo* l = liste_match(m);
    Alo* lineups[2];
    for (int s = 0; s < 2; ++s) {
      // Match n, side s takes three consecutive fencers. Match 30, side 1 starts at 64 + 59 * 3 =
      // 241, within the 256 entities.
      const size_t base = 64 + static_cast<size_t>((2 * (n - 1) + s) * 3);
      lineups[s] = liste3(b.entites[base], b.entites[base + 1], b.entites[base + 2]);
    }
    put_prop(m, liste2(lineups[0], lineups[1]), StrToSym("tireur"));
    put_prop(m, liste2(StrToChaine(bas), StrToChaine(haut)), StrToSym("ordre_des_matches"));
    for (int k = 1; k <= 10; ++k) {
      Alo* e = creer_objet();
      // This reference keeps the element alive across passes; it is released after the loop.
      incr_compte(e);
      attribut(e, "ip", "192.168.1." + std::to_string(n));
      attribut(e, "port", "50100");
      attribut(e, "poultab", "a64");
      attribut(e, "numero", std::to_string(n));
      if (k <= 9) {
        attribut(e, "numassaut", std::to_string(k));
        // The digits 1 to 3 and 4 to 6 both reduce to places 0 to 2 of a line-up. In relay 1, '3'
        // and '6' both give place 2; over the nine relays each fencer meets all three opponents.
        attribut(e, "tireur1",
                 cle_de(nieme(lineups[0], (bas[static_cast<size_t>(k - 1)] - '1') % 3)));
        attribut(e, "tireur2",
                 cle_de(nieme(lineups[1], (haut[static_cast<size_t>(k - 1)] - '1') % 3)));
        attribut(e, "statutmatch", "0");
      } else {
        // The tenth element carries the match's own two entrants instead of relay fencers, and has
        // no relay number.
        attribut(e, "tireur1", cle_de(nieme(l, M_TIREUR1)));
        attribut(e, "tireur2", cle_de(nieme(l, M_TIREUR2)));
        attribut(e, "statutmatch", "1");
      }
      // Scores are running totals: 5-4 after relay 1, 45-36 after relay 9. The final result
      // repeats 45-36 because k is capped at 9.
      attribut(e, "score1", std::to_string(5 * std::min(k, 9)));
      attribut(e, "score2", std::to_string(4 * std::min(k, 9)));
      // The modulo keeps the seconds at two digits: k = 10 gives 02:50.
      attribut(e, "chrono", "02:5" + std::to_string(k % 10));
      attribut(e, "cartons1", "(0 0 0 0 0 0 0)");
      attribut(e, "lampes1", "(1 0)");
      elements.push_back(e);
    }
  }
  double plus_long = 0;
  int refuses = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Without this reset, later passes would apply results to matches already decided. Clearing
    // the winner is followed by propagation, as a change of result is.
    for (int n = 1; n <= 30; ++n) {
      Alo* m = match_no(a64, n);
      Alo* l = liste_match(m);
      poser(l, M_RESULTAT1, nullptr);
      poser(l, M_RESULTAT2, nullptr);
      poser(l, M_VAINQUEUR, nullptr);
      put_prop(m, nullptr, StrToSym("scores"));
      propage_resultat(a64, n, false);
    }
    state.ResumeTiming();
    for (Alo* e : elements) {
      const auto debut = std::chrono::steady_clock::now();
      if (!XML_to_tableau_(e, nullptr).applique) ++refuses;
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut)
              .count();
      plus_long = std::max(plus_long, ms);
    }
  }
  if (refuses) state.SkipWithError("an element was refused");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(elements.size()));
  // The flags multiply the 300 elements by the passes, divide by the time and invert, giving
  // seconds per element: 0.03 s per pass gives 0.0001.
  state.counters["us_par_element"] = benchmark::Counter(
      static_cast<double>(elements.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["plus_long_ms"] = plus_long;
  for (Alo*& e : elements) dereferencer(e);
  vider_matchs_gen();
  // The local hooks are destroyed on return, so the fixture's own are put back first.
  installer_crochets_tableaux(&b.crochets);
}
BENCHMARK(BM_RafaleDeResultatsRecus)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
