// The tables window: the bracket image of an A512 series (expanded and adjusted) and of an
// A256, with the peak of the memory the process holds (goal: under 300 ms and 200 MB for the
// A512, no band above the toolkit's size limits); a quick-search keystroke on the A512 (goal:
// under 16 ms); the redraw of the series after one stored result (goal: under 20 ms).
#include "competition/current_competition.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/match_codes.h"
#include "tables/table_services.h"
#include "tables/windows/bracket_image.h"
#include "tables/windows/tables_window.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace valdore {
namespace {

// The peak resident memory of the process, in MB.
double pic_memoire_mo() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A series A from `grand` down to the final, constituted, half of its first table fenced.
void preparer(banc::Banc& b, int grand) {
  b.serie("a", grand, 2, "((classement_initial 1 " + std::to_string(grand) + "))",
          "classement_initial");
  b.classement(grand);
  constituer();
  Alo* t = get_tableau(premier_tableau_actif(suites_tableaux()[0]));
  int n = 0;
  for (Alo* c = matches_tableau(t); consp(c) && n < longueur(matches_tableau(t)) / 2; c = cdr(c)) {
    ++n;
    Alo* l = liste_match(car(c));
    if (!match_a_deux_tireurs(l)) continue;
    poser(l, M_RESULTAT1, IntToEnt(15));
    poser(l, M_RESULTAT2, IntToEnt(9));
    poser(l, M_VAINQUEUR, nieme(l, M_TIREUR1));
  }
  calcul_etat_tableau(t, true);
}

void image_serie(benchmark::State& state, int grand, int mode) {
  banc::Banc b(grand);
  preparer(b, grand);
  OptionsImage o;
  int bandes = 0, hauteur = 0;
  for (auto _ : state) {
    ImageSuite image;
    dessiner_tableaux(image, 1, mode, o);
    bandes = image.nb_bandes();
    hauteur = image.hauteur;
    benchmark::DoNotOptimize(image.traces.data());
  }
  state.counters["peak_MB"] = pic_memoire_mo();
  state.counters["bands"] = bandes;
  state.counters["height_px"] = hauteur;
}

void BM_ImageA512Mode0(benchmark::State& state) { image_serie(state, 512, 0); }
BENCHMARK(BM_ImageA512Mode0)->Unit(benchmark::kMillisecond);
void BM_ImageA512Mode3(benchmark::State& state) { image_serie(state, 512, 3); }
BENCHMARK(BM_ImageA512Mode3)->Unit(benchmark::kMillisecond);
void BM_ImageA256Mode0(benchmark::State& state) { image_serie(state, 256, 0); }
BENCHMARK(BM_ImageA256Mode0)->Unit(benchmark::kMillisecond);

// The window on the A512, the search text typed one key at a time ("T1", "T12", "T123"
// and back), each keystroke searching and outlining again.
void BM_FrappeRechercheA512(benchmark::State& state) {
  banc::Banc b(512);
  preparer(b, 512);
  fixer_competition_ouverte(true);
  TFicheTableaux& f = fenetre_tableaux();
  f.redessiner(0, true);
  const char* textes[] = {"T12", "T123", "T12", "T1"};
  int i = 0;
  for (auto _ : state) {
    f.EditCherche.fixer_saisie(textes[i++ % 4]);
    f.EditChercheChange();
  }
  state.counters["hits"] = static_cast<double>(f.recherche().occurrences.size());
  f.EditCherche.fixer_saisie("");
  f.raz_affichage();
  fixer_competition_ouverte(false);
}
BENCHMARK(BM_FrappeRechercheA512)->Unit(benchmark::kMillisecond);

// One result stored (announced to the window), then the timer's redraw of its series.
void BM_RedessinApresUnResultatA512(benchmark::State& state) {
  banc::Banc b(512);
  preparer(b, 512);
  fixer_competition_ouverte(true);
  TFicheTableaux& f = fenetre_tableaux();
  f.redessiner(3, true);
  Alo* nom = premier_tableau_actif(suites_tableaux()[0]);
  for (auto _ : state) {
    f.signaler_modification(nom, 1);
    f.dessiner_serie(1, -1);
    f.arranger_series();
    f.surligner_matchs();
  }
  f.raz_affichage();
  fixer_competition_ouverte(false);
}
BENCHMARK(BM_RedessinApresUnResultatA512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
