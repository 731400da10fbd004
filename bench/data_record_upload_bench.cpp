// The upload of the web service's copy of a 400-fencer competition (two rounds of 58 pools and
// an A512 series played through, the bout objects made): the preparation of a full upload
// (target: under 20 ms), of one after a single bout changed (under 20 ms), and the scan that
// finds nothing changed (under 5 ms). The preparation runs on the main thread between two
// datagrams of the main timer's intake, so it is what delays them.
#include "finished_competition.h"
#include "services/network_services.h"
#include "tables/general_matches.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "web/data_records.h"
#include "web/publication_services.h"
#include "web/web_connection.h"

#include <benchmark/benchmark.h>

#include <string>

namespace valdore {
namespace {

using namespace banc;

// The competition, its bout objects, and the connection as the service gave it an identifier.
struct BancEnvoi {
  CompetitionFinie c;
  std::vector<Alo*> poules;
  BancEnvoi() {
    vider_matchs_gen();
    for (Alo* p : poules_du_cache()) {
      maj_poule_entiere_TO_match_gen(-1, 0, p, 0);
      poules.push_back(p);
    }
    for (Alo* nom : tableaux_actifs()) creer_matchs_gen_tableau(nom, get_tableau(nom), 0);
    installer_services_publication_web();
    EtatConnexionWeb& e = connexion_web().etat();
    e.id_brivo = "ab12";
    e.id_brivo_present = true;
    // As the connection does: everything unstamped (the rankings) stamped once.
    marquer_tout_a_envoyer(false);
  }
  ~BancEnvoi() {
    envoi_brivo().arreter();
    connexion_web().etat().id_brivo_present = false;
    installer_services_web(nullptr);
    vider_matchs_gen();
  }
  // The service holds everything up to the latest stamp.
  static void service_a_jour() {
    const std::string t = AloToTexte(services_reseau().new_date_OED());
    std::string r = "true {";
    for (const char* n : {"brivo_compe_info", "brivo_nation", "brivo_tireur", "brivo_arbitre",
                          "brivo_tour_de_poules", "brivo_suite_tableaux",
                          "brivo_description_tableau", "brivo_poules", "brivo_matches_p",
                          "brivo_tableaux", "brivo_matches_t", "brivo_classements"})
      r += std::string("[") + n + " (" + t + ")]";
    envoi_brivo().lire_reponse(r + "}");
  }
};

void BM_PreparerEnvoiComplet(benchmark::State& state) {
  BancEnvoi b;
  std::string erreur;
  size_t champs = 0;
  for (auto _ : state) {
    envoi_brivo().demander_envoi_complet();
    if (!envoi_brivo().preparer_toutes_les_donnes_pour_brivo(erreur)) state.SkipWithError("none");
    champs = envoi_brivo().formulaire().size();
  }
  state.counters["champs"] = static_cast<double>(champs);
  state.counters["objets"] = static_cast<double>(nombre_matchs_gen());
}
BENCHMARK(BM_PreparerEnvoiComplet)->Unit(benchmark::kMillisecond);

void BM_PreparerApresUnBout(benchmark::State& state) {
  BancEnvoi b;
  std::string erreur;
  size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BancEnvoi::service_a_jour();
    Alo* p = b.poules[k++ % b.poules.size()];
    state.ResumeTiming();
    // One bout's result changed: its object and its pool take new stamps.
    maj_match_gen_poule(p, 0, 1);
    marquer_modifie(p, "banc");
    if (!envoi_brivo().preparer_toutes_les_donnes_pour_brivo(erreur)) state.SkipWithError("none");
    if (envoi_brivo().entrees().size() != 2) state.SkipWithError("not one pool and one bout");
  }
}
BENCHMARK(BM_PreparerApresUnBout)->Unit(benchmark::kMillisecond);

void BM_RienDeChange(benchmark::State& state) {
  BancEnvoi b;
  BancEnvoi::service_a_jour();
  std::string erreur;
  for (auto _ : state)
    if (envoi_brivo().preparer_toutes_les_donnes_pour_brivo(erreur)) state.SkipWithError("posted");
}
BENCHMARK(BM_RienDeChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
