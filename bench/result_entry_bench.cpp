// Result entry on screen: one keystroke in the entry grid of a pool of 12 with the cell, its
// symmetric cell, the pool's ranking rows recomputed and the row redrawn (target: under
// 2 ms); and an A512 table match stored from the match entry window with the tables, their
// progress and the rankings following (target: under 5 ms).
#include "base/interaction.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/dialogs.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "pools/pool_results.h"
#include "pools/pool_store.h"
#include "pools/windows/pool_entry_grid.h"
#include "pools_bench_setup.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/match_codes.h"
#include "tables/match_entry_seam.h"
#include "tables/table_progress.h"
#include "tables/table_rankings.h"
#include "tables/windows/match_entry_window.h"

#include <benchmark/benchmark.h>

#include <string>

namespace valdore {
namespace {

// Every question answered with its default, every choice confirmed with its preselection.
banc::PortParDefaut& port() {
  static banc::PortParDefaut p;
  return p;
}

void BM_ToucheGrillePouleDe12(benchmark::State& state) {
  banc::CompetitionBanc c;
  Alo* formule = banc::preparer_competition_banc(c, "result_entry");
  installer_interaction(&port());
  put_prop(formule, IntToEnt(5), StrToSym("nombre_touches_poules"));
  put_prop(formule, StrToSym("poules"), StrToSym("etat"));
  put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
  put_prop(formule, IntToEnt(1), StrToSym("nutour"));
  banc::entite_banc(c, "tour_de_poules", 1, "[nombre_poules 1]");
  Alo* l = nullptr;
  for (int i = 12; i >= 1; --i)
    l = cons(banc::entite_banc(c, "tireur", i, "[nom \"T" + std::to_string(i) + "\"]"), l);
  Alo* p = poule(1, 1, l, false, '?', nullptr, nullptr, false);
  liberer_cellules(l);
  mettre_poule_cache(1, 1, p);
  // Every bout but one fenced, so that each key recomputes a nearly full pool.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      if (i == j || (i == 0 && j == 1) || (i == 1 && j == 0)) continue;
      Alo* c1 = cellule_poule(p, i, j);
      set_nieme_so(c1, 0, StrToSym(i < j ? "v" : "d"));
      set_nieme_so(c1, 1, IntToEnt(i < j ? 5 : (i + j) % 5));
    }
  Alo* tour = tour_de_poules_no(1);
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  // The grid opened on the pool; the user types in it.
  dialogues.ajouter_reponse(ReponseDialogue::fiche([&](Fiche&) {
    TFsaisiePou& f = fiche_saisie_poule();
    GrilleTexte& g = f.StringGrid1;
    int k = 0;
    for (auto _ : state) {
      // Alternately a victory in (1, 2) and a defeat of 3 in (2, 1), each cell chosen first.
      const bool victoire = (k++ % 2) == 0;
      g.selectionner_par_utilisateur(victoire ? 2 : 1, victoire ? 1 : 2);
      g.taper_par_utilisateur(victoire ? 'v' : '3');
      calcule_poule(p, tour, false);
      benchmark::DoNotOptimize(g.ligne(1));
    }
  }));
  installer_fenetre_saisie_poule();
  ouvrir_saisie_poule(true, 1, 1);
  installer_dialogues(nullptr);
  installer_interaction(nullptr);
  vider_poules();
}
BENCHMARK(BM_ToucheGrillePouleDe12)->Unit(benchmark::kMicrosecond);

void BM_MatchA512DepuisFenetre(benchmark::State& state) {
  banc::Banc b(512);
  Alo* a = b.serie("a", 512, 2, "((classement_initial 1 512))", "classement_initial");
  (void)a;
  b.classement(512);
  put_prop(formule_courante(), IntToEnt(15), StrToSym("nombre_touches_tableaux"));
  initialisation_donnees_tableaux("banc");
  constituer();
  Alo* a512 = get_tableau(StrToSym("a512"));
  int n = 0, numero = 0;
  for (Alo* c = matches_tableau(a512); c && !numero; c = cdr(c)) {
    ++n;
    if (match_a_deux_tireurs(liste_match(car(c)))) numero = n;
  }
  const std::string code = code_match(StrToSym("a512"), numero);
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  dialogues.ajouter_reponse(ReponseDialogue::fiche([&](Fiche&) {
    TFsaisieMatch& f = fiche_saisie_match();
    int k = 0;
    for (auto _ : state) {
      // The code typed and loaded, both scores typed, OK: stored, carried on, ranked.
      const bool premier = (k++ % 2) == 0;
      f.EditCode->fixer_saisie("");
      f.EditCode->taper_texte(code);
      f.BtnOkSaisMatch.cliquer();
      if (!f.charge()) {
        state.SkipWithError("not loaded");
        break;
      }
      f.editScore1->fixer_saisie("");
      f.editScore2->fixer_saisie("");
      f.editScore1->taper_texte(premier ? "15" : "10");
      f.editScore2->taper_texte(premier ? "10" : "15");
      f.BtnOkSaisMatch.cliquer();
      if (f.charge()) {
        state.SkipWithError("not stored");
        break;
      }
      actualiser_etat();
      benchmark::DoNotOptimize(clasmt_tab());
    }
  }));
  installer_fenetre_saisie_match();
  saisir_match(StrToSym("match"), false, "");
  installer_dialogues(nullptr);
}
BENCHMARK(BM_MatchA512DepuisFenetre)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdore
