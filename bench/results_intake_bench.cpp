// The main computer's result intake under load.
// 1. A burst of 2,000 finished-bout datagrams from 10 auxiliaries resending after an outage:
//    the time per datagram in the read handler (sequence check, purge test, queueing) must
//    stay flat as the queue grows (no walk of the whole queue on each arrival), and the queue
//    must drain within the main timer's 100 ms slices. Reference, from the same run: the copy
//    of each datagram into a plain queue (the least any read handler does).
// 2. 60 pools x 21 results arriving together as files: the whole read and applied (the
//    application stands in for the pools engine) in slices of 100 ms, under 10 s. Reference:
//    the same documents through the document reader alone.
#include "network/result_documents.h"
#include "network/result_intake.h"
#include "network/results_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace valdore {
namespace {

using essai::document_bout;

using horloge_ms = std::chrono::steady_clock;

int64_t ms_maintenant() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(horloge_ms::now().time_since_epoch())
      .count();
}

std::vector<std::pair<std::string, int>> rafale() {
  std::vector<std::pair<std::string, int>> r;
  for (int i = 0; i < 2000; ++i) {
    const int aux = i % 10, n = i / 10 + 1;
    const std::string no = "127.0.0." + std::to_string(aux + 1) + ":50101|" + std::to_string(n);
    r.push_back(
        {ETIQUETTE_AUX_VERS_PRINCIPAL +
             inserer_no_resu(document_bout(aux * 20 + n % 20 + 1, n % 7 + 1, n % 5 + 2), no),
         aux});
  }
  return r;
}

void BM_RafaleDeuxMilleDatagrammes(benchmark::State& state) {
  const auto datagrammes = rafale();
  for (auto _ : state) {
    ReceptionResultats r;
    r.limite_file = 3000;
    r.id_reseau = [] { return std::string("compe1"); };
    r.maintenant_ms = ms_maintenant;
    r.appliquer = [](const std::string&, Alo*, int) { return 1; };
    r.envoyer_udp = [](const std::string&, int, const std::string&) {};
    double premier_quart = 0, dernier_quart = 0;
    const auto t0 = horloge_ms::now();
    for (size_t i = 0; i < datagrammes.size(); ++i) {
      const auto a = horloge_ms::now();
      r.traiter_no_resu(datagrammes[i].first,
                        "127.0.0." + std::to_string(datagrammes[i].second + 1), 50101);
      const double d = std::chrono::duration<double, std::micro>(horloge_ms::now() - a).count();
      if (i < 500) premier_quart += d;
      if (i >= 1500) dernier_quart += d;
    }
    const double lecture =
        std::chrono::duration<double, std::milli>(horloge_ms::now() - t0).count();
    // The reference: the datagrams copied into a plain queue.
    const auto t1 = horloge_ms::now();
    std::deque<std::string> simple;
    for (const auto& d : datagrammes) simple.push_back(d.first);
    benchmark::DoNotOptimize(simple);
    const double reference =
        std::chrono::duration<double, std::milli>(horloge_ms::now() - t1).count();
    int tranches = 0;
    const auto t2 = horloge_ms::now();
    while (r.en_attente() > 0 && tranches < 1000) {
      if (r.traiter_flot() > 0) ++tranches;
    }
    const double vidage = std::chrono::duration<double, std::milli>(horloge_ms::now() - t2).count();
    state.counters["lecture_ms"] = lecture;
    state.counters["reference_ms"] = reference;
    state.counters["ratio"] = reference > 0 ? lecture / reference : 0;
    state.counters["us_par_datagramme_debut"] = premier_quart / 500;
    state.counters["us_par_datagramme_fin"] = dernier_quart / 500;
    state.counters["tranches_100ms"] = tranches;
    state.counters["vidage_ms"] = vidage;
    std::printf(
        "burst of 2000: read handler %.2f ms (first quarter %.2f us, last quarter %.2f us per "
        "datagram), drained in %d slices, %.1f ms; project %.3f ms / reference %.3f ms = ratio "
        "%.1f\n",
        lecture, premier_quart / 500, dernier_quart / 500, tranches, vidage, lecture, reference,
        reference > 0 ? lecture / reference : 0);
  }
}
BENCHMARK(BM_RafaleDeuxMilleDatagrammes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SoixantePoulesDeVingtEtUnResultats(benchmark::State& state) {
  std::vector<std::string> docs;
  for (int p = 1; p <= 60; ++p)
    for (int a = 1; a <= 7; ++a)
      for (int b = a + 1; b <= 7; ++b) docs.push_back(document_bout(p, a, b));
  for (auto _ : state) {
    ReceptionResultats r;
    r.limite_file = 3000;
    r.id_reseau = [] { return std::string("compe1"); };
    r.maintenant_ms = ms_maintenant;
    long appliques = 0;
    r.appliquer = [&](const std::string&, Alo*, int) {
      ++appliques;
      return 1;
    };
    r.envoyer_udp = [](const std::string&, int, const std::string&) {};
    int n = 0;
    for (const std::string& d : docs)
      r.traiter_no_resu(ETIQUETTE_AUX_VERS_PRINCIPAL +
                            inserer_no_resu(d, "127.0.0.1:50101|" + std::to_string(++n)),
                        "127.0.0.1", 50101);
    const auto t0 = horloge_ms::now();
    int tranches = 0;
    while (r.en_attente() > 0 && tranches < 1000)
      if (r.traiter_flot() > 0) ++tranches;
    const double tout = std::chrono::duration<double, std::milli>(horloge_ms::now() - t0).count();
    const auto t1 = horloge_ms::now();
    for (const std::string& d : docs) {
      DocumentResultats lu;
      lire_document_resultats(d, lu);
    }
    const double reference =
        std::chrono::duration<double, std::milli>(horloge_ms::now() - t1).count();
    state.counters["appliques"] = static_cast<double>(appliques);
    state.counters["tout_ms"] = tout;
    state.counters["par_tranche"] = tranches ? static_cast<double>(appliques) / tranches : 0;
    state.counters["reference_ms"] = reference;
    state.counters["ratio"] = reference > 0 ? tout / reference : 0;
    std::printf(
        "60 x 21 results: %ld applied in %d slices (%.0f per slice), %.1f ms; project %.3f ms / "
        "reference %.3f ms = ratio %.2f\n",
        appliques, tranches, tranches ? static_cast<double>(appliques) / tranches : 0, tout, tout,
        reference, reference > 0 ? tout / reference : 0);
    if (appliques != 1260) state.SkipWithError("results lost");
    if (tout > 10000) state.SkipWithError("over 10 s");
  }
}
BENCHMARK(BM_SoixantePoulesDeVingtEtUnResultats)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace valdore
