// The application folders of a new user in a temporary folder, with the shipped resources of
// the build.
#pragma once

#include "build_paths.h"
#include "platform/os.h"
#include "shell/startup.h"
#include "support/temp_folder.h"

namespace valdore::essai {

inline DossiersAppli dossiers_dans(const DossierTemporaire& d) {
  DossiersAppli r;
  r.executable = d.chemin();
  r.base = VALDORE_RESOURCES_DIR;
  r.ressources2 = joindre_chemin(VALDORE_RESOURCES_DIR, "Ressources2");
  r.application = d.chemin();
  r.ressources1 = d / "Ressources1";
  r.competitions = d / "Competitions";
  r.cache_photos = d / "Ressources1/cacheDiapoPhotos";
  r.bannieres = d / "Ressources1/Bannieres";
  r.drapeaux = d / "Ressources1/Drapeaux";
  r.logs = d / "Logs";
  return r;
}

}  // namespace valdore::essai
