// The pools board and the phase summary of a round of 58 pools of 7 with long names, text
// measured by the Qt font metrics: the whole board built at font sizes 8, 16 and 28 (target
// under 150 ms), the one pool changed by a result drawn again (target under 5 ms), the
// display step of the main timer while 30 pistes send a result every 5 s (six results a
// second, so at most three pools noted per 400-ms display period: target under 50 ms), and
// the summary with its gauges (target under 5 ms).
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/qt/qt_services.h"
#include "pools/formula.h"
#include "pools/phase_summary.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/windows/pools_board.h"
#include "pools_bench_setup.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace valdore {
namespace {

constexpr int POULES = 58, PAR_POULE = 7;

// The cell of places i and j (from 0) of the pool.
void poser(Alo* poule, int i, int j, const char* symbole, int touches) {
  Alo* rangee = nieme(grille_poule(poule), i);
  set_nieme(rangee, j, liste2(StrToSym(symbole), IntToEnt(touches)));
}

struct Banc {
  banc::CompetitionBanc c;
  std::vector<Alo*> poules;
  Banc() {
    static int argc = 1;
    static char nom[] = "bench_pools_board";
    static char* argv[] = {nom, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    installer_mesureur_qt();
    banc::preparer_competition_banc(c, "pools_board");
    for (int i = 1; i <= POULES * PAR_POULE; ++i)
      c.tireurs.push_back(banc::entite_banc(c, "tireur", i,
                                            "[nom \"DELACROIX-MONTMORENCY" + std::to_string(i) +
                                                "\"] [prenom \"Jean-Marie Pierre Alexandre\"]"));
    Alo* tour =
        banc::entite_banc(c, "tour_de_poules", 1, "[nombre_poules " + std::to_string(POULES) + "]");
    Alo* a_saisir = nullptr;
    for (int n = POULES; n >= 1; --n) a_saisir = cons(IntToEnt(n), a_saisir);
    put_prop(competition_courante(), a_saisir, StrToSym("poules_a_saisir"));
    for (int n = 1; n <= POULES; ++n) {
      Alo* l = nullptr;
      for (int k = PAR_POULE - 1; k >= 0; --k)
        l = cons(c.tireurs[static_cast<size_t>(k * POULES + n - 1)], l);
      Alo* p = poule(1, n, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      mettre_poule_cache(1, n, p);
      // Half the pools fenced.
      if (n % 2 == 0)
        for (int i = 0; i < PAR_POULE; ++i)
          for (int j = i + 1; j < PAR_POULE; ++j) {
            poser(p, i, j, "v", 5);
            poser(p, j, i, "d", 3);
          }
      maj_complete_poule(p, tour, n);
      poules.push_back(p);
    }
    fixer_etat_formule(StrToSym("poules"), StrToSym("en_cours"), 1);
  }
};

Banc& banc_() {
  static Banc b;
  return b;
}

void BM_PlateauComplet(benchmark::State& etat) {
  banc_();
  PlateauPoules p;
  p.police.taille = static_cast<double>(etat.range(0));
  p.largeur_vue = 1600;
  p.hauteur_vue = 900;
  for (auto _ : etat) {
    p.construire(0);
    benchmark::DoNotOptimize(p.boites.data());
  }
  etat.counters["mesures_par_plateau"] =
      static_cast<double>(p.mesures) / static_cast<double>(etat.iterations());
}
BENCHMARK(BM_PlateauComplet)->Arg(8)->Arg(16)->Arg(28)->Unit(benchmark::kMillisecond);

void BM_RedessinUnePoule(benchmark::State& etat) {
  Banc& b = banc_();
  PlateauPoules p;
  p.construire(0);
  int i = 0;
  for (auto _ : etat) {
    const int n = 1 + (i++ % POULES);
    Alo* poule = b.poules[static_cast<size_t>(n - 1)];
    poser(poule, 0, 1, "v", 5);
    p.noter_poule_a_redessiner(n);
    benchmark::DoNotOptimize(p.redessiner_notees());
  }
}
BENCHMARK(BM_RedessinUnePoule)->Unit(benchmark::kMillisecond);

// One display period of the timer with three results received: the summary recomputed,
// the three pools drawn again and the board arranged.
void BM_PireTicAffichage(benchmark::State& etat) {
  Banc& b = banc_();
  PlateauPoules p;
  p.construire(0);
  int i = 0;
  for (auto _ : etat) {
    for (int k = 0; k < 3; ++k) {
      const int n = 1 + (i++ % POULES);
      Alo* poule = b.poules[static_cast<size_t>(n - 1)];
      poser(poule, 1, 2, "v", 5);
      poser(poule, 2, 1, "d", 1);
      maj_complete_poule(poule, tour_de_poules_no(1), n);
      p.noter_poule_a_redessiner(n);
    }
    bool complet = false;
    benchmark::DoNotOptimize(calculer_resume_poules(complet));
    benchmark::DoNotOptimize(calculer_jauges_poules());
    benchmark::DoNotOptimize(p.redessiner_notees());
  }
}
BENCHMARK(BM_PireTicAffichage)->Unit(benchmark::kMillisecond);

void BM_ResumeEtJauges(benchmark::State& etat) {
  banc_();
  for (auto _ : etat) {
    bool complet = false;
    benchmark::DoNotOptimize(calculer_resume_poules(complet));
    benchmark::DoNotOptimize(calculer_jauges_poules());
  }
}
BENCHMARK(BM_ResumeEtJauges)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdore
