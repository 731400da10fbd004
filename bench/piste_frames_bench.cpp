// A burst of apparatus state frames on 30 pistes, each running a pool bout: every tick of
// 100 ms brings one frame to each piste (10 frames a second a piste), passed through the
// piste's setters (lamps, chrono, priority, cards) and, every third frame, a touch through
// its score entries into the pool cells. Target: the main thread's worst tick under 20 ms
// (the counter pire_tick_ms).
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools_bench_setup.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace valdore {
namespace {

constexpr int PISTES = 30, PAR_POULE = 7;

std::vector<FichePiste*>& pistes() {
  static banc::CompetitionBanc c;
  static std::vector<FichePiste*> f = [] {
    std::vector<FichePiste*> r;
    Alo* formule = banc::preparer_competition_banc(c, "piste_frames");
    c.tables.push_back(std::make_unique<TFicheEntites>(StrToSym("piste")));
    for (int i = 1; i <= PISTES * PAR_POULE; ++i)
      c.tireurs.push_back(
          banc::entite_banc(c, "tireur", i, "[nom \"T" + std::to_string(i) + "\"]"));
    banc::entite_banc(c, "tour_de_poules", 1, "[nombre_poules 30]");
    put_prop(formule, StrToSym("poules"), StrToSym("etat"));
    put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule, IntToEnt(1), StrToSym("nutour"));
    put_prop(formule, IntToEnt(5), StrToSym("nombre_touches_poules"));
    for (int p = 1; p <= PISTES; ++p) {
      Alo* l = nullptr;
      for (int k = PAR_POULE - 1; k >= 0; --k)
        l = cons(c.tireurs[static_cast<size_t>((p - 1) * PAR_POULE + k)], l);
      Alo* objet = poule(1, p, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      put_prop(objet, StrToChaine(std::to_string(p)), StrToSym("piste_no"));
      mettre_poule_cache(1, p, objet);
      Alo* e = banc::entite_banc(c, "piste", p, "[piste \"" + std::to_string(p) + "\"]");
      FichePiste* f = fiche_de_piste(e);
      installer_match(*f, false, nullptr, 0, 0, 2, 1, '*', p, 1);
      r.push_back(f);
    }
    return r;
  }();
  return f;
}

void BM_RafaleTramesTrentePistes(benchmark::State& state) {
  std::vector<FichePiste*>& f = pistes();
  int trame = 0;
  double pire = 0;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    for (FichePiste* p : f) {
      bool change = false;
      const std::string allume = trame % 2 ? "1" : "0";
      fixer_lampe_verte(*p, allume, change);
      fixer_lampe_blanche_gauche(*p, allume, change);
      char chrono[8];
      std::snprintf(chrono, sizeof chrono, "%02d:%02d", (179 - trame % 180) / 60,
                    (179 - trame % 180) % 60);
      fixer_chrono(*p, chrono, change);
      fixer_priorite(*p, trame % 5 ? "N" : "R", change);
      fixer_carton_jaune_droite(*p, trame % 7 ? "0" : "1", change);
      if (trame % 3 == 0) {
        // A touch, cancelled now and then, so that the bout never ends.
        p->score_droite = (trame / 3) % 5;
        p->score_gauche = (trame / 6) % 5;
      }
      memoriser_etat_match(*p);
      if (change) enregistrer_etat_match(*p, true, false, false, false, 0, "");
    }
    ++trame;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
    pire = std::max(pire, ms);
  }
  state.counters["pire_tick_ms"] = pire;
  if (!f.front()->match_en_cours()) state.SkipWithError("the bout is no longer on the piste");
}
BENCHMARK(BM_RafaleTramesTrentePistes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
