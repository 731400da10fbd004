// The general match objects of a competition with several A512 series (3,066 objects for six
// series): the refresh of one table match's object after its result changed (target: under
// 50 us, the object found by table and number, not by a walk of the list), and the change
// text of the table matches changed after a stamp (target: 5 changed objects under 1 ms,
// in proportion to the objects changed and not to the list).
#include "services/network_services.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/general_matches.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

using namespace banc;

// The engine's hooks routed to the general match objects, as start-up routes them.
class CrochetsMatchsGen : public CrochetsBanc {
 public:
  void creer_matchs_gen_tableau(Alo* tableau, int) override {
    valdore::creer_matchs_gen_tableau(nullptr, tableau, -1);
  }
  void maj_match_gen(Alo* tableau, int numero) override { maj_match_gen_tableau(tableau, numero); }
};

// `series` series of A512 to A2 from the initial ranking of 512 fencers, constituted, their
// tables played through, and every table's objects made.
struct BancMatchsGen {
  Banc b{512};
  CrochetsMatchsGen crochets;
  std::vector<std::pair<Alo*, int>> matches;  // (table, number) of every match of series a

  explicit BancMatchsGen(int series) {
    crochets.dossier = b.crochets.dossier;
    installer_crochets_tableaux(&crochets);
    vider_matchs_gen();
    const std::string lettres = "abcdefgh";
    for (int i = 0; i < series; ++i)
      b.serie(std::string(1, lettres[static_cast<size_t>(i)]), 512, 2,
              "((classement_initial 1 512))", "classement_initial");
    b.classement(512);
    initialisation_donnees_tableaux("banc");
    constituer();
    for (int k = 0; k < 9; ++k) tout_jouer();
    for (Alo* nom : tableaux_actifs()) creer_matchs_gen_tableau(nom, get_tableau(nom), 0);
    for (Alo* nom : tableaux_actifs()) {
      if (AloToTexte(nom)[0] != 'a') continue;
      const int n = longueur(matches_tableau(get_tableau(nom)));
      for (int k = 1; k <= n; ++k) matches.emplace_back(get_tableau(nom), k);
    }
  }
  ~BancMatchsGen() {
    vider_matchs_gen();
    installer_crochets_tableaux(&b.crochets);
  }
  // A changed result in the match: the winner's touches move between 15 and 14.
  static void changer(Alo* tableau, int n) {
    Alo* l = liste_match(match_no(tableau, n));
    poser(l, M_RESULTAT1, IntToEnt(nieme_entier(l, M_RESULTAT1) == 15 ? 14 : 15));
  }
};

void BM_RafraichirUnMatchGen(benchmark::State& state) {
  BancMatchsGen m(6);
  state.counters["objets"] = static_cast<double>(nombre_matchs_gen());
  size_t i = 0;
  for (auto _ : state) {
    const auto& [t, n] = m.matches[i++ % m.matches.size()];
    BancMatchsGen::changer(t, n);
    bool change = false;
    maj_match_gen_tableau_suite(t, n, true, change);
    if (!change) state.SkipWithError("nothing changed");
  }
}
BENCHMARK(BM_RafraichirUnMatchGen)->Unit(benchmark::kMicrosecond);

// Arguments: the number of series (2: 1,022 objects; 6: 3,066) and of objects changed.
void BM_TexteDesMatchsGenModifies(benchmark::State& state) {
  BancMatchsGen m(static_cast<int>(state.range(0)));
  int64_t t = 0;
  std::string texte;
  liste_matchs_gen_modifies(false, 0, texte, t);
  const size_t changes = static_cast<size_t>(state.range(1));
  for (size_t k = 0; k < changes; ++k) {
    const auto& [tab, n] = m.matches[k * 3 % m.matches.size()];
    BancMatchsGen::changer(tab, n);
    maj_match_gen_tableau(tab, n);
  }
  state.counters["objets"] = static_cast<double>(nombre_matchs_gen());
  int64_t haut = 0;
  for (auto _ : state) {
    if (!liste_matchs_gen_modifies(false, t, texte, haut))
      state.SkipWithError("change text failed");
    benchmark::DoNotOptimize(texte.data());
  }
  state.counters["octets"] = static_cast<double>(texte.size());
}
BENCHMARK(BM_TexteDesMatchsGenModifies)
    ->Args({2, 5})
    ->Args({6, 5})
    ->Args({6, 50})
    ->Args({6, 500})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdore
