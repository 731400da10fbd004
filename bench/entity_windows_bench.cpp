// The entity windows: the search dialog from a keystroke to its updated list over a national
// licence base of 20,000 candidates (target: under 20 ms), the presence check-in of 400
// fencers one after the other through the search dialog, status-bar counts included (under
// 5 ms each), and the re-sort of a 400-fencer table after each of 400 received entities
// (under 1 ms each, in exactly the order of a full re-sort with the program's merge sort;
// a table found in order is not rewritten).
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/orders.h"
#include "entities/sorting.h"
#include "entities/windows/search_dialog.h"
#include "entities/windows/table_window.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/random_source.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

void preparer() {
  static const bool fait = [] {
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    installer_services_entites();
    return true;
  }();
  (void)fait;
}

// A name of letters drawn from the source (names of a federation list look alike).
std::string nom_au_hasard(SourceHasard& h, int longueur) {
  static const char* syllabes[] = {"DU",  "MA",  "RO",  "LE",  "BER", "TIN", "NA", "PO",
                                   "CHE", "VAL", "GAR", "MON", "SI",  "TE",  "LA", "BO"};
  std::string n;
  while (static_cast<int>(n.size()) < longueur) n += syllabes[h.entier(16)];
  return n;
}

Alo* tireur(const std::string& nom, const std::string& prenom) {
  Alo* e = StrToAlo("{[nom \"" + nom + "\"] [prenom \"" + prenom + "\"] [presence absent]}");
  put_prop(e, StrToSym("tireur"), sym_classe());
  return e;
}

void BM_RechercheFrappe(benchmark::State& state) {
  preparer();
  SourceHasard& h = SourceHasard::commune();
  h.semer(11);
  Alo* candidats = nullptr;
  for (int i = 0; i < 20000; ++i)
    candidats = add(candidats, tireur(nom_au_hasard(h, 6 + static_cast<int>(h.entier(5))), "Jo"));
  TchercheEnt& f = fiche_recherche();
  f.classe = StrToSym("tireur");
  f.recherche.preparer(candidats, f.classe);
  f.remplissage = true;
  const std::vector<std::string> frappes = {"d", "du", "dur", "du", "d", "m", "ma", "mar"};
  size_t i = 0;
  int lignes = 0;
  for (auto _ : state) {
    f.Edit1.fixer_saisie(frappes[i++ % frappes.size()]);  // the change fills the list
    lignes += f.ListBox1.nombre();
  }
  benchmark::DoNotOptimize(lignes);
  f.remplissage = false;
  f.recherche.preparer(nullptr, nullptr);
  f.ListBox1.vider();
  f.resultats.clear();
  liberer(candidats);
}
BENCHMARK(BM_RechercheFrappe)->Unit(benchmark::kMillisecond);

// A fencer table window of n fencers.
std::unique_ptr<TFicheEntites> table_tireurs(int n, SourceHasard& h) {
  std::unique_ptr<TFicheEntites> t(creer_fiche_table(StrToSym("tireur"), 0, 0));
  t->detachee = true;
  t->debut_maj();
  for (int i = 0; i < n; ++i)
    ajouterEntite(t.get(), tireur(nom_au_hasard(h, 8), "P" + std::to_string(i)), false);
  t->fin_maj();
  trier_table(*t);
  return t;
}

void BM_PointagePresence(benchmark::State& state) {
  preparer();
  SourceHasard& h = SourceHasard::commune();
  h.semer(5);
  auto t = table_tireurs(400, h);
  TchercheEnt& f = fiche_recherche();
  Alo* candidats = liste_entites(StrToSym("tireur"));
  f.classe = StrToSym("tireur");
  f.mode_presence = true;
  f.recherche.preparer(candidats, f.classe);
  f.remplissage = true;
  int r = 1;
  for (auto _ : state) {
    // The desk: the fencer's name typed, then Present (the row, the counts, the status bar).
    Alo* e = t->entite(r);
    f.Edit1.fixer_saisie(AloToTexte(get_prop(e, sym_nom())));
    f.BtnPresentClick();
    r = r % 400 + 1;
  }
  benchmark::DoNotOptimize(t->nb_presents);
  f.remplissage = false;
  f.recherche.preparer(nullptr, nullptr);
  f.ListBox1.vider();
  f.resultats.clear();
  liberer_cellules(candidats);
}
BENCHMARK(BM_PointagePresence)->Unit(benchmark::kMicrosecond);

void BM_TriApresReception(benchmark::State& state) {
  preparer();
  SourceHasard& h = SourceHasard::commune();
  h.semer(3);
  auto t = table_tireurs(400, h);
  int recus = 0, tries = 0;
  bool ordre_exact = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (recus == 400) {
      t.reset();  // (closing would take the class description down with it)
      t = table_tireurs(400, h);
      recus = 0;
    }
    // A received entity enters at the end of the table, as the network's merge inserts it.
    outils_tables() = OutilsTables{};
    ajouterEntite(t.get(), tireur(nom_au_hasard(h, 8), "R"), false);
    installer_tri_tables();
    ++recus;
    // What a full re-sort of the rows as they stand gives, with the program's merge sort
    // (rows already in order are left as they are: equal rows keep their places).
    Alo* attendu = liste_entites(StrToSym("tireur"));
    if (a_trier(*t)) {
      attendu = trier_selon_ordre(t->ordre, attendu);
      ++tries;
    }
    state.ResumeTiming();
    trier_table(*t);
    state.PauseTiming();
    int r = 1;
    for (Alo* c = attendu; consp(c); c = cdr(c), ++r)
      if (t->entite(r) != car(c)) ordre_exact = false;
    liberer_cellules(attendu);
    state.ResumeTiming();
  }
  if (!ordre_exact) state.SkipWithError("the rows differ from a full merge sort");
  state.counters["resorted"] = benchmark::Counter(tries, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TriApresReception)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdore
