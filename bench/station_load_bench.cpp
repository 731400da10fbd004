// Auxiliary stations loading and following a main computer's competition: 400 fencers, 80
// referees, 40 clubs and nations, 60 finished pools of a round. The main computer's data
// service answers from the open competition; each auxiliary asks class by class and
// assembles the checked packets. Between them stands a hop that loses the given share of
// datagrams. Time runs at the main timer's pace: the pump every 200 ms, the auxiliaries'
// watchdog every 400 ms, datagrams handled between ticks (as the event loop does).
//
// Reported for the initial load, for 1 and 10 auxiliaries at 0 %, 2 % and 5 % loss: the time
// to "loading complete" of the slowest auxiliary at that pace (project), against the same load
// of one auxiliary without loss from the same run (reference), and the ratio; and the main
// computer's processor time. For steady following (10 auxiliaries, every pool bout of the
// round changing every few seconds): the main computer's processor time per second spent
// answering (target: under 50 ms), against the time to build the same answers once per
// second without the service (reference).
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/competition_data.h"
#include "network/data_client.h"
#include "network/data_service.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools_bench_setup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace valdore {
namespace {

using Horloge = std::chrono::steady_clock;

struct Paquet {
  int vers;  // -1: the main computer; else the auxiliary's index
  int de;
  std::string texte;
};

struct Reseau {
  int64_t maintenant = 0;
  std::deque<Paquet> file;
  std::mt19937 hasard{5};
  std::bernoulli_distribution perte{0.0};
  ServiceDonnees principal;
  std::vector<std::unique_ptr<ClientDonnees>> aux;
  double cpu_principal_ms = 0;

  Reseau(int n, double taux) : perte(taux) {
    principal.horloge_ms = [this] { return maintenant; };
    principal.classes_servies = catalogue_classes();
    principal.port_propre = [] { return 50100; };
    principal.id_reseau = [] { return std::string("banc"); };
    principal.approuver = [](const std::string&, int) { return true; };
    principal.source = [](const DemandeDonnees& d) { return reponse_donnees_competition(d); };
    principal.envoyer = [this](const std::string& a, int, const std::string& t) {
      file.push_back({std::stoi(a), -1, t});
    };
    for (int i = 0; i < n; ++i) {
      auto c = std::make_unique<ClientDonnees>();
      c->horloge_ms = [this] { return maintenant; };
      c->port_propre = [i] { return 50101 + i; };
      c->id_reseau = [] { return std::string("banc"); };
      c->adresse_principal = "main";
      c->port_principal = 50100;
      // The auxiliary's own application of the data is not the main computer's work: it takes
      // the highest stamp of the payload and records the letters.
      ClientDonnees* cc = c.get();
      c->appliquer = [cc](const std::string& classe, const std::string& t) {
        int64_t plus_grand = 0;
        for (size_t i = t.find("[date_OED \""); i != std::string::npos;
             i = t.find("[date_OED \"", i + 1))
          plus_grand = std::max<int64_t>(plus_grand, std::atoll(t.c_str() + i + 11));
        if (plus_grand > 0)
          cc->noter_date_classe(plus_grand, classe == "poules" ? "poules" : classe);
      };
      c->envoyer = [this, i](const std::string&, int, const std::string& t) {
        file.push_back({-1, i, t});
      };
      c->init_les_classes_a_mettre_a_jour();
      aux.push_back(std::move(c));
    }
  }

  void livrer() {
    while (!file.empty()) {
      Paquet p = file.front();
      file.pop_front();
      if (perte(hasard)) continue;
      if (p.vers < 0) {
        const auto t0 = Horloge::now();
        const std::string a = std::to_string(p.de);
        if (p.texte.rfind("|data_request|", 0) == 0)
          principal.memoriser_data_request(a, 50101 + p.de, p.texte);
        else
          principal.recevoir_accuse_paquet(a, 50101 + p.de, p.texte);
        cpu_principal_ms += std::chrono::duration<double, std::milli>(Horloge::now() - t0).count();
      } else {
        aux[static_cast<size_t>(p.vers)]->traiter_data_result_udp("main", 50100, p.texte);
      }
    }
  }

  // One 200 ms tick: the pump, then the datagrams, and every other tick the watchdogs.
  void tic(int n) {
    maintenant += 200;
    const auto t0 = Horloge::now();
    principal.servir_demandes_udp();
    cpu_principal_ms += std::chrono::duration<double, std::milli>(Horloge::now() - t0).count();
    livrer();
    if (n % 2 == 0)
      for (auto& c : aux) c->client_demande_maj();
    livrer();
  }

  bool tous_charges() const {
    for (auto& c : aux)
      if (!c->chargement_complet()) return false;
    return true;
  }
};

struct Competition {
  banc::CompetitionBanc c;
  Competition() {
    Alo* f = banc::preparer_competition_banc(c, "station_load");
    for (const char* k : {"club", "ligue", "description_tableau", "equipe", "assistant",
                          "fichier_web", "multi_affichage", "URL_live_video"})
      c.tables.push_back(std::make_unique<TFicheEntites>(StrToSym(k)));
    put_prop(competition_courante(), StrToChaine("banc"), StrToSym("id_reseau"));
    put_prop(competition_courante(), StrToChaine("1"), StrToSym("date_OED"));
    put_prop(f, StrToChaine("1"), StrToSym("date_OED"));
    fixer_competition_ouverte(true);
    for (int i = 1; i <= 40; ++i) {
      banc::entite_banc(c, "nation", i, "[nom \"N" + std::to_string(i) + "\"] [date_OED \"2\"]");
      banc::entite_banc(c, "club", i, "[nom \"CLUB " + std::to_string(i) + "\"] [date_OED \"2\"]");
    }
    for (int i = 1; i <= 80; ++i)
      banc::entite_banc(c, "arbitre", i,
                        "[nom \"ARB" + std::to_string(i) + "\"] [prenom \"Jo\"] [date_OED \"3\"]");
    std::vector<Alo*> tireurs;
    for (int i = 1; i <= 400; ++i)
      tireurs.push_back(banc::entite_banc(c, "tireur", i,
                                          "[nom \"TIREUR" + std::to_string(i) +
                                              "\"] [prenom \"Prenom\"] [sexe masculin] "
                                              "[date_naissance \"2001-01-01\"] [licence \"L" +
                                              std::to_string(100000 + i) + "\"] [classement " +
                                              std::to_string(i) + "] [date_OED \"4\"]"));
    // 60 pools of 6 or 7, every bout written.
    for (int p = 0; p < 60; ++p) {
      std::vector<Alo*> membres;
      for (int k = p; k < 400; k += 60) membres.push_back(tireurs[static_cast<size_t>(k)]);
      Alo* poule = creer_objet();
      put_prop(poule, IntToEnt(1), StrToSym("nutour"));
      put_prop(poule, IntToEnt(p + 1), StrToSym("numero"));
      put_prop(poule, TListToListe(membres), StrToSym("les_tir_cons"));
      put_prop(poule, TListToListe(membres), StrToSym("les_tir_feuille"));
      put_prop(poule, StrToChaine(std::to_string(10 + p)), StrToSym("date_OED"));
      Alo* g = grille_poule(poule);
      int i = 0;
      for (Alo* ligne = g; consp(ligne); ligne = cdr(ligne), ++i) {
        int j = 0;
        for (Alo* cel = car(ligne); consp(cel); cel = cdr(cel), ++j)
          if (i != j) {
            rplaca(car(cel), StrToSym(i < j ? "v" : "d"));
            rplaca(cdr(car(cel)), IntToEnt(i < j ? 5 : 2));
          }
      }
      mettre_poule_cache(1, p + 1, poule);
    }
  }
};

Competition& competition() {
  static Competition c;
  return c;
}

struct Resultat {
  double secondes = 0, cpu_ms = 0;
  bool complet = false;
};

// The size of what the main computer serves for the whole competition (printed once).
size_t taille_servie() {
  size_t t = 0;
  for (const std::string& c : catalogue_classes()) {
    DemandeDonnees d;
    d.classe = c;
    d.compe = "banc";
    const ReponseDonnees r = reponse_donnees_competition(d);
    t += r.charge.size() + r.erreur.size();
  }
  return t;
}

Resultat charger(int n, double perte) {
  competition();
  static const bool une_fois =
      (std::printf("served for the whole competition: %zu bytes\n", taille_servie()), true);
  (void)une_fois;
  Reseau r(n, perte);
  int tics = 0;
  while (!r.tous_charges() && tics < 3000) r.tic(++tics);
  return {tics * 0.2, r.cpu_principal_ms, r.tous_charges()};
}

void BM_ChargementInitial(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double perte = static_cast<double>(state.range(1)) / 100.0;
  Resultat ref, r;
  for (auto _ : state) {
    ref = charger(1, 0.0);
    r = charger(n, perte);
  }
  state.counters["project_s"] = r.secondes;
  state.counters["reference_s"] = ref.secondes;
  state.counters["ratio"] = ref.secondes > 0 ? r.secondes / ref.secondes : 0;
  state.counters["main_cpu_ms"] = r.cpu_ms;
  state.counters["complete"] = r.complet ? 1 : 0;
  std::printf(
      "initial load, %d auxiliar%s at %d %% loss: project %.1f s, reference %.1f s (one, no loss), "
      "ratio %.2f, "
      "main computer %.1f ms of processor, %s\n",
      n, n == 1 ? "y" : "ies", static_cast<int>(state.range(1)), r.secondes, ref.secondes,
      ref.secondes > 0 ? r.secondes / ref.secondes : 0, r.cpu_ms,
      r.complet ? "complete" : "NOT COMPLETE");
}
BENCHMARK(BM_ChargementInitial)
    ->Args({1, 0})
    ->Args({1, 2})
    ->Args({1, 5})
    ->Args({10, 0})
    ->Args({10, 2})
    ->Args({10, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Steady following: after the load, every bout of the round changes every few seconds (the
// pools and their match objects get new stamps) and 10 auxiliaries follow in their cycle.
void BM_SuiviRegulier(benchmark::State& state) {
  competition();
  Reseau r(10, 0.0);
  int tics = 0;
  while (!r.tous_charges() && tics < 3000) r.tic(++tics);
  Symbole* poules = StrToSym("poules");
  fixer_etat_formule(poules, StrToSym("en_cours"), 1);
  for (auto& c : r.aux) c->phase = [] { return std::string("poules"); };
  std::vector<Alo*> liste = poules_du_cache();
  int64_t tampon = 100;
  double cpu = 0, ref = 0;
  int secondes = 0;
  for (auto _ : state) {
    r.cpu_principal_ms = 0;
    double ref_ms = 0;
    const int duree = 20;
    for (int s = 0; s < duree; ++s) {
      // A fifth of the pools change each second (each pool every five seconds).
      for (size_t p = static_cast<size_t>(s % 5); p < liste.size(); p += 5)
        put_prop(liste[p], StrToChaine(std::to_string(++tampon)), StrToSym("date_OED"));
      for (int k = 0; k < 5; ++k) r.tic(++tics);
      // The reference: the answers of that second built once for each auxiliary, without the
      // service's queues, packets and acknowledgements.
      const auto t0 = Horloge::now();
      for (auto& c : r.aux) {
        DemandeDonnees d;
        d.classe = "poules";
        d.compe = "banc";
        d.date = c->tampon_classe("poules");
        d.date_compe = c->tampon_classe("competition");
        benchmark::DoNotOptimize(reponse_donnees_competition(d).charge.size());
      }
      ref_ms += std::chrono::duration<double, std::milli>(Horloge::now() - t0).count();
    }
    cpu = r.cpu_principal_ms / duree;
    ref = ref_ms / duree;
    secondes = duree;
  }
  state.counters["project_ms_per_s"] = cpu;
  state.counters["reference_ms_per_s"] = ref;
  state.counters["ratio"] = ref > 0 ? cpu / ref : 0;
  std::printf(
      "steady following, 10 auxiliaries, 60 pools changing over %d s: project %.2f ms/s, reference "
      "%.2f ms/s, "
      "ratio %.2f (target under 50 ms/s)\n",
      secondes, cpu, ref, ref > 0 ? cpu / ref : 0);
}
BENCHMARK(BM_SuiviRegulier)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
