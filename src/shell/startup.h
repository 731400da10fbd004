// Start of the tournament manager (and of the display station, the same program in
// display-station mode): the object language, the interpreter and the data dictionary, the
// application mode, the application folders, the options and the language texts, in that
// order, before the main window is made.
#pragma once

#include <string>

#include "competition/options.h"

namespace valdore {

struct DossiersAppli {
  std::string ressources2;  // shipped resources: language texts in "Textes", help files
  std::string application;  // home of the first resource folder and of the competitions
  std::string ressources1;  // "options.opt", "langues.opt"
  std::string logs;         // run logs
};

// The folders of a normal run: the shipped resources of this installation, and the user's
// own application folder under the configuration folder (created when absent).
DossiersAppli dossiers_par_defaut();

// Installs the services that the layers below the shell are given at start-up: the dialog
// window as the interaction port, the error reports' sender, the competition files'
// descriptions. The first step of demarrer_programme.
void installer_services_programme();

// Runs the start-up steps. The options are read before the texts, since they name the
// language file; when they name none (or a missing one) the French texts are loaded. The
// result says how the options file was found (absent, read or damaged and kept aside).
ResultatLectureOptions demarrer_programme(bool mode_diapo, const DossiersAppli& dossiers);

// The language file loaded at start: the one the options name in the texts folder, else
// "textes_fra.txt".
std::string fichier_textes_demarrage(const DossiersAppli& dossiers);

}  // namespace valdore
