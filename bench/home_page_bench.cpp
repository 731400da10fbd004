// The home page of a competitions folder of 700 competitions: a redraw (the lists read again,
// laid out, and the visible part painted on a picture of the window's size) under 50 ms, and
// the memory it takes under 50 MB.
#include "base/texts.h"
#include "competition/options.h"
#include "dictionary/data_dictionary.h"
#include "lang/interpreter.h"
#include "lang/values.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_services.h"
#include "shell/console_panel.h"
#include "shell/home_page.h"
#include "support/language_setup.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

void BM_RedessinAccueil700(benchmark::State& etat) {
  static int argc = 1;
  static char nom[] = "bench_home";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  installer_mesureur_qt();
  essai::preparer_langage_et_textes();
  const fs::path d =
      fs::temp_directory_path() / ("valdore_bench_home_" + std::to_string(::getpid()));
  for (int i = 0; i < 700; ++i) {
    const fs::path rep = d / ("compe" + std::to_string(1000 + i));
    fs::create_directories(rep);
    std::ofstream(rep / "competition.vdw", std::ios::binary)
        << ";|compe=c" << i << "|encoding=iso-8859-1|date=" << 1 + i % 28 << "/" << 1 + i % 12
        << "/2022|arme="
        << (i % 3 == 0   ? "epee"
            : i % 3 == 1 ? "fleuret"
                         : "sabre")
        << "|sexe=masculin|type_compe=individuelle|titre=Competition " << i << " /|etat=debut|\r\n";
  }
  const double avant = memoire_utilisee_mo();
  double apres = avant;
  {
    PageAccueil page;
    page.dossier_competitions = d.string();
    page.choisir_source(SourceCompe::compe_du_repertoire);
    page.ImageAccueil0.fixer_taille(860, 700);
    QImage image(860, 700, QImage::Format_ARGB32);
    const bool relire = etat.range(0) != 0;
    page.afficher_accueil();
    for (auto _ : etat) {
      if (relire)
        page.afficher_accueil();
      else
        page.rafraichir_accueil();
      QPainter p(&image);
      CanevasQt c(p, 860, 700);
      page.peindre(c);
      benchmark::DoNotOptimize(page.elements_peints());
    }
    apres = memoire_utilisee_mo();
    etat.counters["entries"] = static_cast<double>(page.entrees().size());
    etat.counters["page_height_px"] = page.hauteur_page();
  }
  etat.counters["memory_MB"] = apres - avant;
  fs::remove_all(d);
}
// Arg 1: the folder read again (a click on the home tab); 0: laid out again (a sort).
BENCHMARK(BM_RedessinAccueil700)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace valdore
