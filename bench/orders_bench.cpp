// Sorting entities along an order of the dictionary. Target: 20,000 fencers sorted by the
// structure order (nation, league, club, name, first name) in under 100 ms.
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "entities/orders.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace valdore {
namespace {

// A fixed pseudo-random sequence, so that every run sorts the same entities.
uint32_t suivant(uint32_t& graine) {
  graine = graine * 1664525u + 1013904223u;
  return graine >> 8;
}

std::string nom_hasard(uint32_t& graine, size_t longueur) {
  std::string n;
  for (size_t i = 0; i < longueur; ++i) n += static_cast<char>('A' + suivant(graine) % 26);
  return n;
}

// Fencers spread over 60 nations, 400 leagues and 3,000 clubs, the way a large entry
// list of an open event looks; the entities are held for the whole benchmark.
struct Entites {
  std::vector<Alo*> tireurs;
  std::vector<Alo*> affiliations;

  explicit Entites(int n) {
    uint32_t graine = 12345;
    Symbole* nom = sym_nom();
    auto objet = [&](const char* classe, const std::string& texte) {
      Objet* o = creer_objet();
      incr_compte(o);
      put_prop(o, StrToSym(classe), sym_classe());
      put_prop(o, new Chaine(texte), nom);
      return o;
    };
    std::vector<Alo*> nations, ligues, clubs;
    for (int i = 0; i < 60; ++i) nations.push_back(objet("nation", nom_hasard(graine, 3)));
    for (int i = 0; i < 400; ++i) ligues.push_back(objet("ligue", nom_hasard(graine, 8)));
    for (int i = 0; i < 3000; ++i) clubs.push_back(objet("club", nom_hasard(graine, 12)));
    for (int i = 0; i < n; ++i) {
      Objet* t = objet("tireur", nom_hasard(graine, 4 + suivant(graine) % 8));
      put_prop(t, new Chaine(nom_hasard(graine, 6)), StrToSym("prenom"));
      put_prop(t, nations[suivant(graine) % nations.size()], StrToSym("nation1"));
      put_prop(t, ligues[suivant(graine) % ligues.size()], StrToSym("ligue1"));
      put_prop(t, clubs[suivant(graine) % clubs.size()], StrToSym("club1"));
      tireurs.push_back(t);
    }
    affiliations.insert(affiliations.end(), nations.begin(), nations.end());
    affiliations.insert(affiliations.end(), ligues.begin(), ligues.end());
    affiliations.insert(affiliations.end(), clubs.begin(), clubs.end());
  }
  ~Entites() {
    for (Alo*& t : tireurs) dereferencer(t);
    for (Alo*& a : affiliations) dereferencer(a);
  }
};

void BM_TrierOrdreStructure(benchmark::State& state) {
  init_atomes();
  init_primitives();
  init_symboles();
  fixer_chaines_uniques(false);
  dictionnaire_integre(SorteCompetition::individuelle)->installer();
  Alo* ordre = ordre_de_classe(StrToSym("tireur"), StrToSym("ordre_structure"));
  Entites e(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Alo* l = nullptr;
    for (auto it = e.tireurs.rbegin(); it != e.tireurs.rend(); ++it) l = cons(*it, l);
    state.ResumeTiming();
    l = trier_selon_ordre(ordre, l);
    benchmark::DoNotOptimize(l);
    state.PauseTiming();
    liberer_cellules(l);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrierOrdreStructure)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
