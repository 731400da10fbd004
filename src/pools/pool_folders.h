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

// Now as a date-time in days (decimal, platform clock); the read times of the stores.
double maintenant_jours();

}  // namespace valdore
