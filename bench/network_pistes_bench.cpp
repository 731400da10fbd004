// 60 pistes of a round of pools, each linked to a scoring apparatus that sends an INFO every
// 150 ms (400 frames a second, composed as an apparatus composes them), over real sockets on
// loopback to the manager's endpoint, with each piste's copy sent on to a piste display.
// The apparatus and the display are a thread of their own with plain sockets, as separate
// devices are; the manager runs its event loop on the main thread.
//
// Reported: frames sent, handled and dropped by the re-entry guard (target: none); the worst
// tick of a 20 ms main-thread timer beyond its period (target: under 20 ms); and, as
// percentiles, the time from the datagram's sending to the result recorded on the piste and
// to the copy received by the display. The reference, from the same run, is the time from the
// sending to the datagram handed to the endpoint (the transport and the event loop alone);
// the ratio is project / reference at the median.
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/cyrano_frames.h"
#include "network/cyrano_link.h"
#include "network/endpoint.h"
#include "network/network_services.h"
#include "platform/qt/qt_udp.h"
#include "pools/formula.h"
#include "pools/pool_store.h"
#include "pools_bench_setup.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

constexpr int PISTES = 60, PAR_POULE = 7, PERIODE_MS = 150, DUREE_MS = 4500;

using Horloge = std::chrono::steady_clock;
double ms_depuis(Horloge::time_point t0, Horloge::time_point t) {
  return std::chrono::duration<double, std::milli>(t - t0).count();
}

double centile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1,
                    static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// The sequence number of a frame travels in its stopwatch field ("mm:ss").
std::string chrono_de(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d:%02d", (n / 60) % 60, n % 60);
  return b;
}
int sequence_de(const std::string& chrono) {
  if (chrono.size() < 5) return -1;
  return std::atoi(chrono.substr(0, 2).c_str()) * 60 + std::atoi(chrono.substr(3, 2).c_str());
}

struct Banc {
  banc::CompetitionBanc c;
  std::vector<FichePiste*> pistes;
  std::vector<std::string> disp;  // the DISP of each piste, what its apparatus knows of the bout
  PointReseau point;
  std::unique_ptr<LiaisonStation> liaison;
};

// The event loop of the main thread (no window: a core application).
void application() {
  static int argc = 1;
  static char nom[] = "bench_network_pistes";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

Banc& banc_reseau(int port_appareil, int port_afficheur) {
  application();
  static Banc b;
  static bool fait = false;
  if (fait) return b;
  fait = true;
  Alo* formule = banc::preparer_competition_banc(b.c, "network_pistes");
  b.c.tables.push_back(std::make_unique<TFicheEntites>(StrToSym("piste")));
  for (int i = 1; i <= PISTES * PAR_POULE; ++i)
    b.c.tireurs.push_back(
        banc::entite_banc(b.c, "tireur", i, "[nom \"T" + std::to_string(i) + "\"]"));
  banc::entite_banc(b.c, "tour_de_poules", 1, "[nombre_poules 60]");
  put_prop(formule, StrToSym("poules"), StrToSym("etat"));
  put_prop(formule, StrToSym("en_cours"), StrToSym("etatTour"));
  put_prop(formule, IntToEnt(1), StrToSym("nutour"));
  put_prop(formule, IntToEnt(5), StrToSym("nombre_touches_poules"));
  put_prop(competition_courante(), new Chaine("cip01"), StrToSym("id_reseau"));
  fixer_competition_ouverte(true);
  installer_pilote_udp_qt();
  b.point.premier_port = 43000 + static_cast<int>(getpid() % 500) * 4;
  b.point.ouvrir_port_udp();
  brancher_point_reseau(b.point);
  b.liaison = std::make_unique<LiaisonStation>(b.point);
  installer_liaison_appareils(b.liaison.get());
  for (int p = 1; p <= PISTES; ++p) {
    Alo* l = nullptr;
    for (int k = PAR_POULE - 1; k >= 0; --k)
      l = cons(b.c.tireurs[static_cast<size_t>((p - 1) * PAR_POULE + k)], l);
    Alo* objet = poule(1, p, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    put_prop(objet, StrToChaine(std::to_string(p)), StrToSym("piste_no"));
    mettre_poule_cache(1, p, objet);
    Alo* e = banc::entite_banc(b.c, "piste", p,
                               "[piste \"" + std::to_string(p) + "\"] [Ip \"127.0.0.1\"] [port " +
                                   std::to_string(port_appareil) + "] [IpSortie \"127.0.0.1:" +
                                   std::to_string(port_afficheur) + "\"]");
    FichePiste* f = fiche_de_piste(e);
    installer_match(*f, false, nullptr, 0, 0, 2, 1, '*', p, 1);
    fixer_mode_piste(*f, true);
    b.pistes.push_back(f);
    b.disp.push_back(trame_disp(*f, true, ""));
  }
  return b;
}

int socket_local(int& port) {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  port = ntohs(a.sin_port);
  int tampon = 4 << 20;
  ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &tampon, sizeof tampon);
  return s;
}

void BM_SoixantePistesInfoToutesLes150ms(benchmark::State& state) {
  int port_appareil = 0, port_afficheur = 0;
  const int s_appareil = socket_local(port_appareil);
  const int s_afficheur = socket_local(port_afficheur);
  Banc& b = banc_reseau(port_appareil, port_afficheur);
  // The frames of every piste, composed in advance: touches that never end the bout.
  const int par_piste = DUREE_MS / PERIODE_MS;
  std::vector<std::vector<std::string>> trames(PISTES);
  for (int p = 0; p < PISTES; ++p) {
    TrameCyrano t;
    lire_trame(b.disp[static_cast<size_t>(p)], t);
    for (int k = 0; k < par_piste; ++k) {
      t.g.etat = "F";
      t.g.round = "1";
      t.g.priorite = "N";
      t.g.chrono = chrono_de(k + 1);
      t.droite.score = std::to_string(k % 5);
      t.gauche.score = std::to_string((k / 2) % 5);
      t.droite.statut = t.gauche.statut = "U";
      t.droite.lampe = k % 2 ? "1" : "0";
      trames[static_cast<size_t>(p)].push_back(composer_info_appareil(t, cyrano_v11()));
    }
  }
  for (auto _ : state) {
    EtatLienCyrano& lien = etat_lien_cyrano();
    lien.simulation = true;
    lien.trames_simulees = lien.trames_perdues = 0;
    std::mutex verrou;
    std::map<std::pair<int, int>, Horloge::time_point> envoyees;
    std::vector<double> vers_point, vers_piste, vers_afficheur;
    // The endpoint's routes, timed: handed to the endpoint, then recorded on the piste.
    auto route = b.point.cyrano;
    b.point.cyrano = [&](const std::string& trame, const std::string& adresse) {
      const auto recu = Horloge::now();
      route(trame, adresse);
      const auto fin = Horloge::now();
      const std::pair<int, int> cle{std::atoi(champ_cyrano(trame, 4).c_str()),
                                    sequence_de(champ_cyrano(trame, 11))};
      std::lock_guard<std::mutex> g(verrou);
      auto it = envoyees.find(cle);
      if (it == envoyees.end()) return;
      vers_point.push_back(ms_depuis(it->second, recu));
      vers_piste.push_back(ms_depuis(it->second, fin));
    };
    std::atomic<bool> fini{false};
    std::atomic<long> envoyes{0}, copies{0};
    // The apparatus: every piste's INFO every 150 ms, the pistes spread over the period.
    std::thread appareils([&] {
      sockaddr_in cible{};
      cible.sin_family = AF_INET;
      cible.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      cible.sin_port = htons(static_cast<uint16_t>(b.point.port()));
      const auto t0 = Horloge::now();
      for (int k = 0; k < par_piste; ++k)
        for (int p = 0; p < PISTES; ++p) {
          std::this_thread::sleep_until(
              t0 +
              std::chrono::microseconds((k * PERIODE_MS * 1000) + p * PERIODE_MS * 1000 / PISTES));
          const std::string& t = trames[static_cast<size_t>(p)][static_cast<size_t>(k)];
          {
            std::lock_guard<std::mutex> g(verrou);
            envoyees[{p + 1, k + 1}] = Horloge::now();
          }
          ::sendto(s_appareil, t.data(), t.size(), 0, reinterpret_cast<sockaddr*>(&cible),
                   sizeof cible);
          ++envoyes;
        }
      fini = true;
    });
    // The piste display: the copies and their arrival.
    std::thread afficheur([&] {
      std::vector<char> tampon(40000);
      timeval attente{0, 200000};
      ::setsockopt(s_afficheur, SOL_SOCKET, SO_RCVTIMEO, &attente, sizeof attente);
      for (;;) {
        const ssize_t n = ::recv(s_afficheur, tampon.data(), tampon.size(), 0);
        if (n <= 0) {
          if (fini) break;
          continue;
        }
        const auto t = Horloge::now();
        const std::string copie(tampon.data(), static_cast<size_t>(n));
        const std::pair<int, int> cle{std::atoi(champ_cyrano(copie, 4).c_str()),
                                      sequence_de(champ_cyrano(copie, 11))};
        std::lock_guard<std::mutex> g(verrou);
        auto it = envoyees.find(cle);
        if (it != envoyees.end()) vers_afficheur.push_back(ms_depuis(it->second, t));
        ++copies;
      }
    });
    // The main thread: its event loop, with a 20 ms timer whose worst lateness is the tick.
    double pire_tick = 0;
    QElapsedTimer horloge_tick;
    horloge_tick.start();
    qint64 dernier = 0;  // nanoseconds
    QTimer minuterie;
    minuterie.setTimerType(Qt::PreciseTimer);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      const qint64 t = horloge_tick.nsecsElapsed();
      if (dernier) pire_tick = std::max(pire_tick, static_cast<double>(t - dernier) / 1e6 - 20.0);
      dernier = t;
    });
    minuterie.start(20);
    while (!fini || horloge_tick.elapsed() < DUREE_MS + 300)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    minuterie.stop();
    appareils.join();
    afficheur.join();
    b.point.cyrano = route;
    lien.simulation = false;
    const double med_ref = centile(vers_point, 0.5), med = centile(vers_piste, 0.5);
    state.counters["envoyes"] = static_cast<double>(envoyes);
    state.counters["traites"] = static_cast<double>(lien.trames_simulees);
    state.counters["perdus_garde"] = static_cast<double>(lien.trames_perdues);
    state.counters["pire_tick_ms"] = pire_tick;
    state.counters["piste_p50_ms"] = med;
    state.counters["piste_p95_ms"] = centile(vers_piste, 0.95);
    state.counters["piste_p99_ms"] = centile(vers_piste, 0.99);
    state.counters["afficheur_p50_ms"] = centile(vers_afficheur, 0.5);
    state.counters["afficheur_p95_ms"] = centile(vers_afficheur, 0.95);
    state.counters["afficheur_p99_ms"] = centile(vers_afficheur, 0.99);
    state.counters["reference_p50_ms"] = med_ref;
    state.counters["ratio_p50"] = med_ref > 0 ? med / med_ref : 0;
    std::printf(
        "network pistes: sent %ld handled %ld dropped by the guard %ld copies %ld; worst tick %.1f "
        "ms; "
        "datagram->recorded p50/p95/p99 %.3f/%.3f/%.3f ms; datagram->display copy p50/p95/p99 "
        "%.3f/%.3f/%.3f ms; "
        "project %.3f ms / reference %.3f ms = ratio %.2f\n",
        static_cast<long>(envoyes), lien.trames_simulees, lien.trames_perdues,
        static_cast<long>(copies), pire_tick, med, centile(vers_piste, 0.95),
        centile(vers_piste, 0.99), centile(vers_afficheur, 0.5), centile(vers_afficheur, 0.95),
        centile(vers_afficheur, 0.99), med, med_ref, med_ref > 0 ? med / med_ref : 0);
    if (lien.trames_perdues > 0) state.SkipWithError("frames dropped by the re-entry guard");
    if (lien.trames_simulees != envoyes) state.SkipWithError("frames lost before the Cyrano link");
  }
  ::close(s_appareil);
  ::close(s_afficheur);
}
BENCHMARK(BM_SoixantePistesInfoToutesLes150ms)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace valdore
