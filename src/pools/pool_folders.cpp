/*
 * Answers where pools are saved and what role the station plays, through a table of replaceable
 * functions, and holds the flag raised while received data is applied. The small accessors check
 * that a function is set before calling it, since calling an empty std::function throws.
 */
#include "pools/pool_folders.h"

#include "competition/backups.h"
#include "competition/competition_file.h"
#include "platform/clock.h"

namespace valdore {

namespace {

DossiersPoules defauts() {
  DossiersPoules d;
  // The folder is looked up on each call, so the answer follows the competition that is open at
  // that moment.
  d.competition = [] { return repertoire_competition(); };
  d.copie = [] { return dossiers_competition().copie; };
  d.copie_active = [] { return copie_active(); };
  d.client_envoi_web = [] { return false; };
  return d;
}

}  // namespace

DossiersPoules& dossiers_poules() {
  static DossiersPoules d = defauts();
  return d;
}

void raz_dossiers_poules() { dossiers_poules() = defauts(); }

std::string dossier_competition_poules() {
  auto& f = dossiers_poules().competition;
  return f ? f() : std::string();
}
std::string dossier_copie_poules() {
  auto& f = dossiers_poules().copie;
  return f ? f() : std::string();
}
bool copie_poules_active() {
  auto& f = dossiers_poules().copie_active;
  // An active copy without a folder name counts as inactive.
  return f && f() && !dossier_copie_poules().empty();
}
bool est_client_envoi_web() {
  auto& f = dossiers_poules().client_envoi_web;
  return f && f();
}

namespace {
bool& en_application() {
  static bool e = false;
  return e;
}
}  // namespace

bool donnees_recues_en_application() { return en_application(); }
// The earlier value is saved and restored, so an inner scope that ends leaves the flag raised for
// the outer one.
ApplicationDonneesRecues::ApplicationDonneesRecues() : avant_(en_application()) {
  en_application() = true;
}
ApplicationDonneesRecues::~ApplicationDonneesRecues() { en_application() = avant_; }

double maintenant_jours() {
  // Converted to double before dividing by the milliseconds of a day, to keep the time of day:
  // 43200000 gives 0.5.
  return static_cast<double>(horloge().maintenant().en_millisecondes()) / 86400000.0;
}

}  // namespace valdore
