// The documents of the phases: the pages of an A512 series with the referees of every match
// written as XHTML (target: under 200 ms, the size of the pages printed as a counter), and the
// separation study of 58 pools against a base of 3,000 clubs (under 100 ms).
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "pools/pool_pages.h"
#include "pools/pool_store.h"
#include "pools/pool_studies.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/table_web_files.h"
#include "web/table_web_pages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

using namespace banc;

// Builds a 512-entrant series and puts a referee on each match of each active table before the
// timed loop, so only the page writing and the reading of the file's size are measured. Each pass
// writes to the same path, and the counter keeps the size from the last one.
void BM_PagesSerieA512AvecArbitres(benchmark::State& state) {
  Banc b(512);
  b.serie("a", 512, 2, "((classement_initial 1 512))", "classement_initial");
  b.classement(512);
  initialisation_donnees_tableaux("banc");
  constituer();
  TFicheEntites arbitres(StrToSym("arbitre"));
  std::vector<Alo*> refs;
  // The "&" in each name is a character that XHTML text must escape, so the referees' names
  // exercise that path too.
  for (int i = 1; i <= 64; ++i) {
    Alo* a = StrToAlo("{[nom \"ARBITRE " + std::to_string(i) + " & Co\"] [prenom \"R\"]}");
    put_prop(a, StrToSym("arbitre"), sym_classe());
    arbitres.inserer_ligne(a);
    refs.push_back(a);
  }
  // k runs on from one table to the next, so the 64 referees take turns over the whole series:
  // matches 0, 64 and 128 get the first one.
  int k = 0;
  for (Alo* nom : tableaux_actifs())
    for (Alo* c = matches_tableau(get_tableau(nom)); consp(c); c = cdr(c))
      put_prop(car(c), liste1(refs[static_cast<size_t>(k++ % 64)]), StrToSym("arbitre"));
  const std::string chemin = (std::filesystem::path(b.crochets.dossier) / "tableauA.htm").string();
  size_t octets = 0;
  for (auto _ : state) {
    std::string texte;
    if (!tableau_en_html(true, chemin, {StrToSym("a512")}, texte, false, true, {StrToSym("a2")}))
      state.SkipWithError("page not written");
    octets = static_cast<size_t>(std::filesystem::file_size(chemin));
  }
  state.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_PagesSerieA512AvecArbitres)->Unit(benchmark::kMillisecond);

void BM_EtudeRepartition58Poules3000Clubs(benchmark::State& state) {
  const int poules = 58, par_poule = 7;
  Banc b(poules * par_poule);
  TFicheEntites clubs(StrToSym("club"));
  std::vector<Alo*> c;
  // The fencers' clubs below come from indexes 0 to 444 only; the other clubs just make the base
  // large.
  for (int i = 1; i <= 3000; ++i) {
    Alo* e = StrToAlo("{[nom \"CLUB " + std::to_string(i) + "\"]}");
    put_prop(e, StrToSym("club"), sym_classe());
    clubs.inserer_ligne(e);
    c.push_back(e);
  }
  // Most clubs have one fencer; 40 clubs share the rest, two or three of them in a pool.
  for (size_t i = 0; i < b.entites.size(); ++i)
    put_prop(b.entites[i], c[i % 3 == 0 ? (i / par_poule) % 40 : 40 + i], StrToSym("club1"));
  Alo* tour = b.tours[0];
  put_prop(tour, IntToEnt(poules), StrToSym("nombre_poules"));
  put_prop(tour, StrToSym("club"), StrToSym("critere_decal_1"));
  Alo* f = formule_courante();
  put_prop(f, StrToSym("poules"), StrToSym("etat"));
  put_prop(f, StrToSym("en_cours"), StrToSym("etatTour"));
  // The same round number, 1, is given to poule() and mettre_poule_cache() below; keep the three
  // in step.
  put_prop(f, IntToEnt(1), StrToSym("nutour"));
  for (int p = 0; p < poules; ++p) {
    Alo* l = nullptr;
    // cons adds at the head, so counting k down leaves the fencers in rising order: p = 2 gives
    // entries 14 to 20, stored as pool 3.
    for (int k = par_poule; k-- > 0;)
      l = cons(b.entites[static_cast<size_t>(p * par_poule + k)], l);
    Alo* x = poule(1, p + 1, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    mettre_poule_cache(1, p + 1, x);
  }
  size_t lignes = 0;
  // The row count is kept from the last pass, for the check and the counter after the loop.
  for (auto _ : state) lignes = etude_repartition().size();
  if (lignes < 3) state.SkipWithError("no study");
  state.counters["lignes"] = static_cast<double>(lignes);
  // The pool store is not a member of b, so it is emptied here, before b and clubs go out of
  // scope.
  vider_poules();
}
BENCHMARK(BM_EtudeRepartition58Poules3000Clubs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
