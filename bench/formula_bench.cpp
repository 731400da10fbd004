// Formula check, as run after each edit of the formula (target: under 10 ms an edit), on a
// formula of 128 entrants that ranks every one of them: series A takes the initial ranking,
// and the losers of the tables play on in further series, the largest groups first, until
// the 26 series letters are used (83 tables, every place from 1 to 128 given once over the
// groups); and the same for 512 entrants (135 tables). The walk downstream of a table must
// not grow with the number of paths, which such a formula multiplies. Also one edit of a
// series checked as the series table's callback does (target: under 5 ms on the formula of
// 128), and the description check of a destination edit (groups and places recomputed).
#include "base/interaction.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_table.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "lang/values.h"
#include "pools/formula.h"
#include "pools/formula_checks.h"
#include "support/language_setup.h"

#include <benchmark/benchmark.h>

#include <queue>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

struct Silence : InteractionConsole {
  void message(SorteMessage, const std::string&) override {}
};

// The formula of n entrants laid out once, with its tables; taken down at the end.
struct FormuleComplete {
  std::vector<std::unique_ptr<TFicheEntites>> tables;
  Silence silence;

  ~FormuleComplete() {
    tables.clear();
    setqq(StrToSym("ma_formule"), nullptr);
    setqq(StrToSym("ma_competition"), nullptr);
    installer_interaction(nullptr);
  }

  explicit FormuleComplete(int n) {
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    installer_interaction(&silence);
    Alo* competition = creer_objet();
    put_prop(competition, StrToSym("individuelle"), StrToSym("type_compe"));
    setqq(StrToSym("ma_competition"), competition);
    for (const char* c :
         {"tour_de_poules", "suite_tableaux", "description_tableau", "multi_affichage"})
      tables.push_back(std::make_unique<TFicheEntites>(StrToSym(c)));
    nouvelle_formule();
    // Series by losers' groups, the largest first: (entrants, origin).
    struct Groupe {
      int entrants, ordre;
      std::string origine;
      bool operator<(const Groupe& g) const {
        return entrants != g.entrants ? entrants < g.entrants : ordre > g.ordre;
      }
    };
    std::priority_queue<Groupe> attente;
    int ordre = 0;
    attente.push({n, ordre++, "classement_initial 1-" + std::to_string(n)});
    for (char lettre = 'a'; lettre <= 'z' && !attente.empty(); ++lettre) {
      Groupe g = attente.top();
      attente.pop();
      Alo* s =
          StrToAlo(std::string("{[classe suite_tableaux] [nom ") + lettre + "] [qualifies 0] " +
                   "[entites_exemptees 0] [nom_tableaux \"tableau de ^1\"] [origine1 \"" +
                   g.origine + "\"]}");
      tables[1]->inserer_ligne(s);
      for (int taille = g.entrants; taille > 2; taille /= 2)
        attente.push({taille / 2, ordre++,
                      std::string("battus_tableau ") + lettre + std::to_string(taille)});
    }
    if (!verifier_formule(nullptr, false) || nb_erreurs_formule() != 0) std::abort();
    // Every place from 1 to 128 given once over the groups.
    std::map<int, int> places;
    for (int i = 1; i < tables[2]->nb_lignes(); ++i) {
      Alo* d = tables[2]->entite(i);
      if (get_prop(d, StrToSym("groupe_clasmt_vainqueur")))
        places[get_prop_entier(d, StrToSym("rang_premier_vainqueur"))] +=
            get_prop_entier(d, StrToSym("nb_vainqueurs_clas"));
      if (get_prop(d, StrToSym("groupe_clasmt_battus")))
        places[get_prop_entier(d, StrToSym("rang_premier_battu"))] +=
            get_prop_entier(d, StrToSym("nb_battus_clas"));
    }
    int attendu = 1;
    for (auto [rang, nombre] : places) {
      if (rang != attendu) std::abort();
      attendu += nombre;
    }
    if (attendu != n + 1) std::abort();
  }
};

void BM_VerifierFormule(benchmark::State& state) {
  FormuleComplete f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // An edit of a series: the whole check runs again.
    benchmark::DoNotOptimize(verifier_formule(nullptr, false));
  }
  state.counters["tables"] = f.tables[2]->nb_lignes() - 1;
}
BENCHMARK(BM_VerifierFormule)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

// One edit of a series after a strong modification of the series table: the row's pattern
// of table names typed anew and the row marked modified, then the table's callback.
void BM_EditionSerie(benchmark::State& state) {
  FormuleComplete f(static_cast<int>(state.range(0)));
  GardeControle garde(true, false);
  Alo* s = f.tables[1]->entite(f.tables[1]->nb_lignes() - 1);
  Symbole* motif = StrToSym("nom_tableaux");
  Symbole* tableaux = StrToSym("LesTableaux");
  const char* const motifs[] = {"tab. de ^1", "tableau de ^1"};
  size_t i = 0;
  for (auto _ : state) {
    put_prop(s, StrToChaine(motifs[i++ % 2]), motif);
    put_prop(s, sym_vrai(), StrToSym("modifie"));
    put_prop(s, nullptr, tableaux);
    verifier_suite_tableaux(StrToSym("suite_tableaux"), s);
  }
  // The check ran: the series got its tables again.
  if (!get_prop(s, tableaux) || nb_erreurs_formule() != 0) std::abort();
  state.counters["tables"] = f.tables[2]->nb_lignes() - 1;
}
BENCHMARK(BM_EditionSerie)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_ControleDescription(benchmark::State& state) {
  FormuleComplete f(static_cast<int>(state.range(0)));
  Alo* d = f.tables[2]->entite(1);
  put_prop(d, sym_vrai(), StrToSym("modifie"));
  GardeControle garde(false, true);
  for (auto _ : state) verifier_description_tableau(StrToSym("description_tableau"), d);
  state.counters["tables"] = f.tables[2]->nb_lignes() - 1;
}
BENCHMARK(BM_ControleDescription)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
