// Where the pools and rankings are saved, and the station facts their stores read: the
// competition folder, the permanent copy folder while it is in use, and whether this
// station relays the competition to the web. By default they are the open competition's
// folders (repertoire_competition, its copy folder and copie_active of the backups code);
// tests set their own.
#pragma once

#include <functional>
#include <string>

namespace valdore {

struct DossiersPoules {
  std::function<std::string()> competition;  // folder of the open competition
  std::function<std::string()> copie;        // the permanent copy folder
  std::function<bool()> copie_active;        // the copy folder is in use
  std::function<bool()> client_envoi_web;    // opened to relay the competition to the web
};
DossiersPoules& dossiers_poules();
// Back to the defaults.
void raz_dossiers_poules();

std::string dossier_competition_poules();
std::string dossier_copie_poules();
bool copie_poules_active();
bool est_client_envoi_web();
// Raised while pools or tables received from the main computer (or the web service) are
// being applied: a station relaying the competition to the web makes no pool or table pages
// meanwhile, so that no page shows a half-applied state. Set for a scope by
// ApplicationDonneesRecues (cleared also when the applying throws).
bool donnees_recues_en_application();
class ApplicationDonneesRecues {
 public:
  ApplicationDonneesRecues();
  ~ApplicationDonneesRecues();
  ApplicationDonneesRecues(const ApplicationDonneesRecues&) = delete;
  ApplicationDonneesRecues& operator=(const ApplicationDonneesRecues&) = delete;

 private:
  bool avant_;
};

// Now as a date-time in days (decimal, platform clock); the read times of the stores.
double maintenant_jours();

}  // namespace valdore
