// The piste display program from frame to screen at 1920 by 1080: each frame of a running
// bout (the stopwatch every frame, a touch every third, cards and lamps changing) goes
// through the intake into the piste state, the classic screen with flags and photos is
// painted, and the painted screen is brought up to date on the window's picture as the
// window does on each repaint (only the parts that changed since the last frame).
// Targets: under 5 ms a frame, and 20 frames a second sustained with memory flat over the run
// (the kept pictures of texts and photos are bounded).
// The reference, in the same run, paints an equivalent screen with QPainter directly (the
// same bands, boxes, texts in the same fonts, flags and photos) with no state or layout.
#include "piste_display/piste_screen.h"
#include "piste_display/piste_state.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_services.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace valdore {
namespace {

constexpr int W = 1920, H = 1080, TRAMES = 400;
const std::string DONNEES = VALDORE_DONNEES_PISTE;

double memoire_mo() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, residentes = 0;
  f >> pages >> residentes;
  return residentes * 4096.0 / 1e6;
}

std::string trame(int i) {
  const int score_d = (i / 3) % 15, score_g = (i / 5) % 15;
  const int s = 180 - (i % 180);
  const std::string chrono =
      std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60) + ".00";
  auto tireur = [&](const char* id, const char* nom, const char* nation, int score, int k) {
    return std::string("|") + id + "|" + nom + "|" + nation + "|" + std::to_string(score) + "|U|" +
           std::to_string(k % 2) + "|" + std::to_string(k % 3) + "|" + std::to_string((i + k) % 2) +
           "|0|0|N|" + std::to_string(k % 5) + "|";
  };
  return "|EFP1.1|INFO|3|EPEE|1|T16|2|1|14:30|" + chrono + "|I|E|" + (i % 2 ? "R" : "L") +
         "|F|||||%" + tireur("12", "DUPONT Jean", "FRA", score_d, i / 7) + "%" +
         tireur("15", "ROSSI Marco", "ITA", score_g, i / 11) + "%|-|-||%|-|-||%|";
}

struct Banc {
  EtatPiste etat;
  ReglagesPiste r;
  EcranMemorise ecran{W, H};
  TAffichagePiste affichage{etat, r};
  EcranEnCacheQt image;
  IntakePiste intake{etat, r, ActionsIntake{.redessiner = [this] { peindre(); }}};
  Banc() {
    static LecteurImagesQt lecteur;
    installer_lecteur_images(&lecteur);
    installer_mesureur_qt();
    r.dossier_drapeaux = DONNEES;
    r.dossier_photos = DONNEES;
    affichage.SetCanvas(&ecran);
    affichage.Dimensionner(W, H);
  }
  void peindre() {
    affichage.Afficher();
    image.mettre_a_jour(ecran.traces(), W, H);
  }
};

// The same screen painted by hand with QPainter.
void peindre_reference(QImage& image, int i, const QImage& fra, const QImage& ita,
                       const QImage& photo, const QImage& profil) {
  QPainter p(&image);
  p.fillRect(0, 0, W, H, Qt::black);
  p.fillRect(0, 0, W / 2, 216, QColor(255, 0, 0));
  p.fillRect(W / 2, 0, W / 2, 216, QColor(0, 128, 0));
  QFont noms("Arial Narrow", 90, QFont::Bold);
  p.setFont(noms);
  p.setPen(Qt::black);
  p.drawText(66, 160, "ROSSI Marco");
  p.drawText(1026, 160, "DUPONT Jean");
  p.setPen(Qt::white);
  p.drawText(60, 154, "ROSSI Marco");
  p.drawText(1020, 154, "DUPONT Jean");
  p.fillRect(0, 216, 200, 162, QColor(0, 0, 128));
  p.fillRect(W - 200, 216, 200, 162, QColor(0, 0, 128));
  p.drawImage(QRect(200, 216, 240, 162), ita);
  p.drawImage(QRect(W - 440, 216, 240, 162), fra);
  p.drawImage(QRect(3, 379, 300, 400), profil);
  p.drawImage(QRect(W - 303, 379, 300, 400), photo);
  QFont chiffres("Arial", 150, QFont::Bold);
  p.setFont(chiffres);
  p.setPen(QColor(255, 255, 0));
  p.drawRect(700, 535, 520, 240);
  p.drawText(720, 740, QString::number(i % 3) + ":" + QString::number(i % 60));
  p.fillRect(370, 513, 288, 243, QColor((i % 2) * 255, 0, 0));
  p.fillRect(1270, 513, 288, 243, QColor(0, ((i + 1) % 2) * 128, 0));
  p.setPen(Qt::white);
  p.drawText(20, 1060, QString::number((i / 5) % 15));
  p.drawText(1700, 1060, QString::number((i / 3) % 15));
  p.fillRect(432, 837, 96, 108, QColor(255, 255, 0));
  p.fillRect(576, 837, 96, 108, QColor(255, 0, 0));
  p.fillRect(W - 528, 837, 96, 108, QColor(255, 255, 0));
  p.fillRect(W - 672, 837, 96, 108, QColor(255, 0, 0));
  QFont petit("Arial", 40, QFont::Bold);
  p.setFont(petit);
  p.drawText(800, 300, "Piste 3");
  p.drawText(700, 460, "Tableau T16 - Match 2");
  p.drawText(860, 900, "R 1");
  p.fillRect(240, 378, 300, 80, QColor(0, 0, 255));
  p.drawText(250, 440, " Priorit\u00e9 ");
  p.setPen(QColor(0, 255, 255));
  p.drawText(760, 1050, "Powered by Valdore");
}

void BM_TrameVersEcran(benchmark::State& state) {
  Banc b;
  QImage fra(QString::fromStdString(DONNEES + "FRA_dp.bmp")),
      ita(QString::fromStdString(DONNEES + "ITA_dp.bmp")),
      photo(QString::fromStdString(DONNEES + "12.jpg")),
      profil(QString::fromStdString(DONNEES + "profil.jpg"));
  QImage ref(W, H, QImage::Format_ARGB32);
  for (int i = 0; i < 20; ++i) b.intake.traiter_message_cyrano(trame(i));  // warm the fonts
  double projet_ms = 0, reference_ms = 0, pire_ms = 0, mem_milieu = 0, mem_fin = 0;
  int n = 0;
  for (auto _ : state) {
    const double mem_debut = memoire_mo();
    for (int i = 0; i < TRAMES; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      b.intake.traiter_message_cyrano(trame(1000 + n * TRAMES + i));
      const auto t1 = std::chrono::steady_clock::now();
      peindre_reference(ref, i, fra, ita, photo, profil);
      const auto t2 = std::chrono::steady_clock::now();
      const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
      projet_ms += ms;
      pire_ms = std::max(pire_ms, ms);
      reference_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
      if (i == TRAMES / 2) mem_milieu = memoire_mo();
    }
    mem_fin = memoire_mo();
    state.counters["memory_growth_second_half_MB"] = mem_fin - mem_milieu;
    state.counters["memory_start_MB"] = mem_debut;
    ++n;
  }
  const double frames = double(n) * TRAMES;
  state.counters["project_ms_per_frame"] = projet_ms / frames;
  state.counters["reference_ms_per_frame"] = reference_ms / frames;
  state.counters["ratio"] = (projet_ms / frames) / (reference_ms / frames);
  state.counters["frames_per_s"] = 1000.0 / (projet_ms / frames);
  state.counters["worst_frame_ms"] = pire_ms;
  std::printf(
      "piste display, frame to screen 1920x1080: project %.2f ms, reference %.2f ms, ratio %.2f, "
      "%.0f frames/s, worst %.1f ms, memory %.1f MB -> %.1f MB\n",
      projet_ms / frames, reference_ms / frames, (projet_ms / frames) / (reference_ms / frames),
      1000.0 / (projet_ms / frames), pire_ms, mem_milieu, mem_fin);
}
BENCHMARK(BM_TrameVersEcran)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
