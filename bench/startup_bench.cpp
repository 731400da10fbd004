// Start-up to the home page, as a new user starts the program: the start-up steps into an
// empty user folder, the main window and the windows of the run, initAppli, and the main
// window shown offscreen with its home page painted. Target: under 1 s (release build).
#include "entities/entity_services.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

QApplication& application() {
  static int argc = 1;
  static char nom[] = "bench_startup";
  static char* argv[] = {nom, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto* a = new QApplication(argc, argv);
    installer_services_qt();
    return a;
  }();
  return *app;
}

void BM_DemarrageJusquAAccueil(benchmark::State& etat) {
  application();
  int n = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    const fs::path d =
        fs::temp_directory_path() /
        ("valdore_bench_start_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    fs::create_directories(d);
    DossiersAppli dossiers = dossiers_par_defaut();
    dossiers.application = d.string();
    dossiers.ressources1 = (d / "Ressources1").string();
    dossiers.competitions = (d / "Competitions").string();
    dossiers.drapeaux = (d / "Ressources1/Drapeaux").string();
    dossiers.bannieres = (d / "Ressources1/Bannieres").string();
    dossiers.cache_photos = (d / "Ressources1/cacheDiapoPhotos").string();
    dossiers.logs = (d / "Logs").string();
    etat.ResumeTiming();
    {
      const ResultatDemarrage r = demarrer_programme(false, dossiers);
      installer_services_entites();
      TFicheAppli fiche(false);
      FenetreQt fenetre(fiche);
      init_appli(fiche, dossiers, r);
      fiche.montrer();
      fenetre.synchroniser();
      fenetre.repaint();
      QApplication::processEvents();
      benchmark::DoNotOptimize(fiche.page_accueil().hauteur_page());
      etat.PauseTiming();
      fiche.minuterie().arreter();
    }
    fs::remove_all(d);
    etat.ResumeTiming();
  }
}
BENCHMARK(BM_DemarrageJusquAAccueil)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace valdore
