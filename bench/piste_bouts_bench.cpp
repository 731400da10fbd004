// The next pool bout of a piste over a round of 58 pools of 7 on 29 pistes (two pools a
// piste, each with a start time, half of their bouts fenced). Target: under 1 ms on the main
// computer. On a secondary station the pools copied from the main computer's files are
// fresh enough, so that no file is read while answering.
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_store.h"
#include "pools_bench_setup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace valdore {
namespace {

constexpr int POULES = 58, PAR_POULE = 7;

banc::CompetitionBanc& competition() {
  static banc::CompetitionBanc c = [] {
    banc::CompetitionBanc c;
    Alo* formule = banc::preparer_competition_banc(c, "piste_bouts");
    for (int i = 1; i <= POULES * PAR_POULE; ++i)
      c.tireurs.push_back(
          banc::entite_banc(c, "tireur", i, "[nom \"T" + std::to_string(i) + "\"]"));
    banc::entite_banc(c, "tour_de_poules", 1, "[nombre_poules 58]");
    put_prop(formule, StrToSym("poules"), StrToSym("etat"));
    put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
    put_prop(formule, IntToEnt(1), StrToSym("nutour"));
    for (int p = 1; p <= POULES; ++p) {
      Alo* l = nullptr;
      for (int k = PAR_POULE - 1; k >= 0; --k)
        l = cons(c.tireurs[static_cast<size_t>((p - 1) * PAR_POULE + k)], l);
      Alo* objet = poule(1, p, l, false, '?', nullptr, nullptr, false);
      liberer_cellules(l);
      put_prop(objet, StrToChaine(std::to_string((p + 1) / 2)), StrToSym("piste_no"));
      put_prop(objet, StrToAlo(p % 2 ? "\"~10:30\"" : "\"~09:00\""), StrToSym("heure"));
      // The first half of the order fenced.
      Alo* ordre = get_prop(objet, StrToSym("ordre_des_matches"));
      int k = 0;
      for (Alo* o = ordre; consp(o) && consp(cdr(o)) && k < 10; o = cddr(o), ++k) {
        const int i = EntToInt(car(o)) - 1, j = EntToInt(cadr(o)) - 1;
        set_nieme_so(cellule_poule(objet, i, j), 0, StrToSym("v"));
        set_nieme_so(cellule_poule(objet, j, i), 0, StrToSym("d"));
      }
      std::string nom;
      sauver_poule_ou_tableau(true, objet, c.dossier, nom);
      mettre_poule_cache(1, p, objet);
      liberer(objet);
    }
    return c;
  }();
  return c;
}

void BM_MatchPouleSuivantPrincipal(benchmark::State& state) {
  competition();
  fixer_mode_auxiliaire(false);
  int piste = 0;
  for (auto _ : state) {
    MatchPouleSuivant m = MatchPouleSuivantMmPiste(0, std::to_string(1 + piste++ % 29));
    benchmark::DoNotOptimize(m.numero);
    if (m.numero == 0) state.SkipWithError("no bout found");
  }
}
BENCHMARK(BM_MatchPouleSuivantPrincipal)->Unit(benchmark::kMicrosecond);

void BM_MatchPouleSuivantSecondaire(benchmark::State& state) {
  competition();
  fixer_mode_auxiliaire(true);
  // The first question reads the main computer's files; the next ones answer from them.
  MatchPouleSuivantMmPiste(0, "1");
  int piste = 0;
  for (auto _ : state) {
    MatchPouleSuivant m = MatchPouleSuivantMmPiste(0, std::to_string(1 + piste++ % 29));
    benchmark::DoNotOptimize(m.numero);
    if (m.numero == 0) state.SkipWithError("no bout found");
  }
  fixer_mode_auxiliaire(false);
}
BENCHMARK(BM_MatchPouleSuivantSecondaire)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdore
