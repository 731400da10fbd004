// The manager's start-up to its first paint, as apps/valdore runs it: the start-up steps, the
// main window and the windows of the run, initAppli, then the main window's Qt window made,
// shown and its home page painted; then the process ends. Timed as a whole process by the
// start-up benchmark (startup_process_bench.cpp). The user folders are in the folder named by
// the first argument, kept afterwards (the benchmark's runs after the first are ordinary
// starts, as every start of an installation but its first), or else in a fresh folder of its
// own under the temporary folder (named after the process), removed at the end. The time of
// each step is written to the standard error (the benchmark drops it; a person reads it to see
// where the start-up goes).
#include "first_paint.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The milliseconds since the previous step, written with the step's name.
void noter_etape(const char* nom) {
  using horloge = std::chrono::steady_clock;
  static horloge::time_point precedent = horloge::now();
  const horloge::time_point maintenant = horloge::now();
  std::fprintf(stderr, "%-22s %7.2f ms\n", nom,
               std::chrono::duration<double, std::milli>(maintenant - precedent).count());
  precedent = maintenant;
}

}  // namespace

int main(int argc, char** argv) {
  noter_etape("main");
  namespace fs = std::filesystem;
  const bool dossier_donne = argc > 1;
  const fs::path d =
      dossier_donne
          ? fs::path(argv[1])
          : fs::temp_directory_path() / ("valdore_bench_first_paint_" + std::to_string(::getpid()));
  fs::create_directories(d);
  int retour = 0;
  {
    QApplication app(argc, argv);
    noter_etape("QApplication");
    valdore::installer_services_qt();
    valdore::DossiersAppli dossiers = valdore::dossiers_par_defaut();
    dossiers.application = d.string();
    dossiers.ressources1 = (d / "Ressources1").string();
    dossiers.competitions = (d / "Competitions").string();
    dossiers.drapeaux = (d / "Ressources1/Drapeaux").string();
    dossiers.bannieres = (d / "Ressources1/Bannieres").string();
    dossiers.cache_photos = (d / "Ressources1/cacheDiapoPhotos").string();
    dossiers.logs = (d / "Logs").string();
    const valdore::ResultatDemarrage demarrage =
        valdore::demarrer_programme(/*mode_diapo=*/false, dossiers);
    noter_etape("demarrer_programme");
    valdore::TFicheAppli fiche(/*mode_diapo=*/false);
    noter_etape("TFicheAppli");
    valdore::init_appli(fiche, dossiers, demarrage);
    noter_etape("init_appli");
    if (fiche.arret_en_cours) {
      retour = 1;
    } else {
      valdore::FenetreQt fenetre(fiche);
      noter_etape("FenetreQt");
      fiche.montrer();
      noter_etape("montrer");
      fenetre.synchroniser();
      noter_etape("synchroniser");
      fenetre.repaint();
      noter_etape("repaint");
      QApplication::processEvents();
      noter_premiere_peinture();
      noter_etape("processEvents");
      fiche.minuterie().arreter();
    }
  }
  std::error_code e;
  if (!dossier_donne) fs::remove_all(d, e);
  return retour;
}
