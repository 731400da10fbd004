// A hall of serial apparatus: 30 pistes, each apparatus sending 10 frames a second (a score
// panel, lamps, a chrono, cards in turn), bytes in through each piste's apparatus line to its
// live state, and the changed fields of its piste screen written out. One benchmark iteration
// is one tenth of a second of the hall: one frame from each of the 30 apparatus, handled on
// the calling (main) thread. Target: the worst such tick under 20 ms. The screen lines are a
// driver that queues the bytes as the serial driver does (writes never wait for a line); the
// counters give the worst tick, the mean and the screen bytes queued per second.
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/serial_port.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_screen.h"
#include "referees_pistes/piste_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

// A line that opens at once and queues what is written (a receive event is fed by hand).
class LigneFile : public LigneSerie {
 public:
  bool ouvrir(const ReglagesPortSerie&, std::string&) override { return ouverte_ = true; }
  void fermer() override { ouverte_ = false; }
  bool ouverte() const override { return ouverte_; }
  bool ecrire(const std::string& o) override {
    file_ += o;
    return true;
  }
  std::string lire() override { return std::string(); }

 private:
  bool ouverte_ = false;
  std::string file_;
};

std::string trame(int piste, int n) {
  const std::string SOH = "\x01", STX = "\x02", EOT = "\x04", DC3 = "\x13", DC4 = "\x14",
                    DLE = "\x10";
  char b[64];
  switch (n % 4) {
    case 0: {
      std::snprintf(b, sizeof b, "%03d:%03d", (n / 4) % 15, (n / 8 + piste) % 15);
      return SOH + DC3 + "ST" + STX + b + STX + "0100" + STX + "0000" + STX + "0" + STX + "01" +
             EOT;
    }
    case 1:
      return SOH + DC4 + ((n / 4) % 2 ? "R1V0W0w0" : "R0V1W0w0") + EOT;
    case 2: {
      const int s = 180 - (n / 4) % 180;
      std::snprintf(b, sizeof b, "%02d:%02d", s / 60, s % 60);
      return SOH + DC3 + "R F$" + STX + DLE + "0006   " + b + "    " + EOT;
    }
    default:
      return SOH + DC4 + "R0V0W0w0" + EOT;
  }
}

void BM_TrentePistesSerie(benchmark::State& state) {
  installer_pilote_serie([] { return std::make_unique<LigneFile>(); });
  std::vector<std::unique_ptr<FichePiste>> pistes;
  for (int k = 0; k < 30; ++k) {
    Alo* e = StrToAlo("{[piste \"" + std::to_string(k + 1) + "\"]}");
    auto f = std::make_unique<FichePiste>(e);
    f->automatique = true;
    f->port_ecran.reglages.port = "ecran" + std::to_string(k);
    f->port_ecran.ouvrir();
    pistes.push_back(std::move(f));
  }
  int n = 0;
  double pire = 0, total = 0;
  long ticks = 0;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    for (int k = 0; k < 30; ++k) injecter_reception_appareil(*pistes[k], trame(k, n));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
    pire = std::max(pire, ms);
    total += ms;
    ++ticks;
    ++n;
  }
  state.counters["worst_tick_ms"] = pire;
  state.counters["mean_tick_ms"] = ticks ? total / ticks : 0;
  state.counters["frames_per_s_sustainable"] =
      ticks && total > 0 ? 30.0 * ticks / (total / 1000.0) : 0;
  pistes.clear();
  installer_pilote_serie(nullptr);
}
BENCHMARK(BM_TrentePistesSerie)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
}  // namespace valdore
