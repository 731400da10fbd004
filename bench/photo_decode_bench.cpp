// A 24-megapixel photo (6000 by 4000, JPEG) shown full screen on a 1920 by 1080 monitor, as
// the slide shows do at each turn: asked of the picture decoder at its drawn size (1620 by
// 1080), decoded and scaled on the decoder's worker while the main thread goes on with its
// event loop, then drawn. Reported: the main thread's longest time between two passes of its
// loop while the photo is decoded (what a timer tick or a datagram waits; it should stay
// near the loop's own pass, a few milliseconds at most), the drawing of the prepared photo on
// the main thread, and the photo's wait from the request to its callback. The reference, in
// the same run, is the same photo decoded and scaled on the main thread, which the main
// thread waits for whole.
#include "platform/canvas.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_picture_decoder.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace valdore {
namespace {

using Horloge = std::chrono::steady_clock;

double ms_depuis(Horloge::time_point t) {
  return std::chrono::duration<double, std::milli>(Horloge::now() - t).count();
}

struct Banc {
  Banc() {
    static int argc = 1;
    static char nom[] = "bench_photo_decode";
    static char* argv[] = {nom, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    std::string modele = (std::filesystem::temp_directory_path() / "valdore_bench_XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
    photo = dossier + "/photo_24mp.jpg";
    // A gradient with bands, so that the JPEG holds detail as a real photo does.
    QImage i(6000, 4000, QImage::Format_RGB32);
    QPainter p(&i);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(0.5, Qt::yellow);
    g.setColorAt(1, Qt::darkRed);
    p.fillRect(i.rect(), g);
    for (int x = 0; x < 6000; x += 37) p.fillRect(x, 0, 5, 4000, QColor(x % 255, 80, 160));
    p.end();
    i.save(QString::fromStdString(photo), "JPG", 90);
  }
  ~Banc() { std::filesystem::remove_all(dossier); }
  std::string dossier, photo;
};

Banc& banc() {
  static Banc b;
  return b;
}

constexpr int LARGEUR = 1620, HAUTEUR = 1080;  // the photo fitted to 1920 by 1080

void dessiner(const std::string& photo) {
  QImage ecran(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&ecran);
  CanevasQt c(p, 1920, 1080);
  c.image(Rect{150, 0, 150 + LARGEUR, HAUTEUR}, photo);
}

void BM_PhotoDecodeeSurLeFilDuDecodeur(benchmark::State& state) {
  const std::string photo = banc().photo;
  double pire_passe = 0, dessin = 0, attente = 0;
  for (auto _ : state) {
    // A decoder of its own each time: nothing is prepared from the last pass.
    DecodeurImagesQt decodeur;
    installer_decodeur_images(&decodeur);
    bool pret = false;
    const auto debut = Horloge::now();
    decodeur.demander(&decodeur, photo, LARGEUR, HAUTEUR, [&](bool) { pret = true; });
    auto passe = Horloge::now();
    while (!pret) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      pire_passe = std::max(pire_passe, ms_depuis(passe));
      passe = Horloge::now();
    }
    attente += ms_depuis(debut);
    const auto d = Horloge::now();
    dessiner(photo);
    dessin += ms_depuis(d);
    installer_decodeur_images(nullptr);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["main_thread_longest_pass_ms"] = pire_passe;
  state.counters["draw_on_main_thread_ms"] = dessin / n;
  state.counters["decode_wait_ms"] = attente / n;
}
BENCHMARK(BM_PhotoDecodeeSurLeFilDuDecodeur)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reference: the main thread decodes and scales the photo itself.
void BM_PhotoDecodeeSurLeFilPrincipal(benchmark::State& state) {
  const std::string photo = banc().photo;
  double bloque = 0;
  for (auto _ : state) {
    const auto d = Horloge::now();
    QImage i(QString::fromStdString(photo));
    benchmark::DoNotOptimize(i.scaled(LARGEUR, HAUTEUR));
    bloque += ms_depuis(d);
  }
  state.counters["main_thread_blocked_ms"] = bloque / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhotoDecodeeSurLeFilPrincipal)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace valdore
