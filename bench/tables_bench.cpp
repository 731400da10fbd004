// The tables engine: constituting an A512 table of 400 entrants with shifts over three
// separation criteria while a repechage series is cached (target: under 200 ms), storing one
// result in the A512 and propagating it down every destination table (under 1 ms), and
// opening the 40 table files of a finished A512 series with its ranking-place tables (under
// 100 ms).
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "pools/formula.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "table_bench_fixture.h"
#include "tables/constitution.h"
#include "tables/formula_access.h"
#include "tables/propagation.h"
#include "tables/table_hooks.h"
#include "tables/table_model.h"
#include "tables/table_services.h"
#include "tables/table_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

using namespace banc;

void serie_a512_avec_repechage(Banc& b) {
  Alo* a = b.serie("a", 512, 2, "((classement_initial 1 512))", "classement_initial");
  put_prop(a, StrToSym("club"), StrToSym("critere_decal_1"));
  put_prop(a, StrToSym("ligue"), StrToSym("critere_decal_2"));
  put_prop(a, StrToSym("nation"), StrToSym("critere_decal_3"));
  b.serie("b", 256, 2, "((battus_tableau a512))", "progression_naturelle");
  b.perdants_vers("a512", "b256");
}

void BM_ConstituerA512(benchmark::State& state) {
  Banc b(400);
  serie_a512_avec_repechage(b);
  b.classement(400);
  for (auto _ : state) {
    state.PauseTiming();
    b.remettre_au_debut();
    initialisation_donnees_tableaux("banc");
    state.ResumeTiming();
    if (!constituer()) state.SkipWithError("constitution failed");
  }
}
BENCHMARK(BM_ConstituerA512)->Unit(benchmark::kMillisecond);

void BM_ResultatEtPropagationA512(benchmark::State& state) {
  Banc b(400);
  serie_a512_avec_repechage(b);
  b.classement(400);
  initialisation_donnees_tableaux("banc");
  constituer();
  Alo* a512 = get_tableau(StrToSym("a512"));
  int n = 0, numero = 0;
  for (Alo* c = matches_tableau(a512); c && !numero; c = cdr(c)) {
    ++n;
    if (match_a_deux_tireurs(liste_match(car(c)))) numero = n;
  }
  Alo* l = liste_match(match_no(a512, numero));
  int gagnant = 0;
  for (auto _ : state) {
    gagnant = 1 - gagnant;
    poser(l, M_RESULTAT1, IntToEnt(gagnant == 0 ? 15 : 10));
    poser(l, M_RESULTAT2, IntToEnt(gagnant == 0 ? 10 : 15));
    poser(l, M_VAINQUEUR, nieme(l, gagnant));
    if (!propage_resultat(a512, numero, false)) state.SkipWithError("propagation failed");
  }
}
BENCHMARK(BM_ResultatEtPropagationA512)->Unit(benchmark::kMicrosecond);

void BM_Ouvrir40TableauxA512(benchmark::State& state) {
  Banc b(512);
  b.serie("a", 512, 2, "((classement_initial 1 512))", "classement_initial");
  // Ranking-place tables: the losers of the first five rounds start series of their own,
  // the losing semi-finalists fence for the third place.
  const char* lettres = "bcdef";
  int taille = 512;
  for (int i = 0; i < 5; ++i, taille /= 2) {
    const std::string l(1, lettres[i]);
    b.serie(l, taille / 2, 2, "((battus_tableau a" + std::to_string(taille) + "))",
            "progression_naturelle");
    b.perdants_vers("a" + std::to_string(taille), l + std::to_string(taille / 2));
  }
  b.serie("h", 2, 2, "((battus_tableau a4))", "progression_naturelle");
  b.perdants_vers("a4", "h2");
  b.classement(512);
  initialisation_donnees_tableaux("banc");
  constituer();
  tout_jouer();
  tout_jouer();
  if (tableaux_actifs().size() != 40) state.SkipWithError("not 40 tables");
  for (Alo* nom : tableaux_actifs())
    if (get_prop(get_tableau(nom), StrToSym("etat")) != StrToSym("termine"))
      state.SkipWithError("a table is not finished");
  sauver_tableaux_modifies();
  for (auto _ : state) {
    state.PauseTiming();
    vider_objets_tableaux();
    state.ResumeTiming();
    if (!relire_tous_tableaux()) state.SkipWithError("tables not read");
  }
}
BENCHMARK(BM_Ouvrir40TableauxA512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
