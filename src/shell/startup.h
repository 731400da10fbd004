// Start of the tournament manager (and of the display station, the same program in
// display-station mode), in the order the program needs:
//
// 1. demarrer_programme: the services of the layers below the windows, the object language,
//    the interpreter and the data dictionary, the application mode, the application
//    folders, then the language texts and the options. The texts come first, from the file
//    that "langues.opt" names (else the French texts), so that every message shown while
//    the options are read (a damaged options file) is in words; when the options then name
//    another language file, it is loaded in its turn.
//    Each subsystem makes its own windows when they are first shown and keeps them for the
//    run; start-up makes none of them.
// 2. init_appli: what the main window does once it exists: placement, folders, development
//    mode, the station's endpoint, captions, the placeholder entity `nobody`, the timer's
//    speed and start, and the home page.
#pragma once

#include "competition/options.h"
#include "platform/form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

class TFicheAppli;

struct DossiersAppli {
  std::string executable;    // folder of the running program
  std::string base;          // holds "Ressources2"; initial folder of the file dialogs
  std::string ressources2;   // shipped resources: language texts in "Textes", help files
  std::string application;   // home of the first resource folder and of the competitions
  std::string ressources1;   // "options.opt", "langues.opt", context files, banners, flags
  std::string competitions;  // default place of competition folders
  std::string cache_photos, bannieres, drapeaux;
  std::string logs;  // run logs
};

// The folders as the installation lays them out: the base folder is the executable's folder
// when it holds "Ressources2", else its parent; the application folder is the base folder's
// parent when it holds "Ressources1", else the parent of that parent. False when either
// resource folder is missing.
bool trouver_dossiers(const std::string& dossier_executable, DossiersAppli& d,
                      bool commondata = false);

// The folders of a normal run: those of the installation when they are found and the first
// resource folder can be written; otherwise the shipped resources of this build and the
// user's own application folder under the configuration folder ("~/.config/Valdore").
DossiersAppli dossiers_par_defaut();

// Installs the services that the layers below the shell are given at start-up: the dialog
// window as the interaction port, the error reports' sender, the competition files'
// descriptions. The first step of demarrer_programme.
void installer_services_programme();

struct ResultatDemarrage {
  bool trouve = true;              // both resource folders exist
  ResultatLectureOptions options;  // how the options file was found
  std::string fichier_textes;      // the main language file loaded ("" when none)
};

// The producers of the composite document's parts, each the subsystem that owns the data
// (lists of the entity tables, statistics, formula, pools, rankings, tables, referees).
void installer_parties_document_global();

// Runs the first start-up steps (1 above). Never raises.
ResultatDemarrage demarrer_programme(bool mode_diapo, const DossiersAppli& dossiers);

// The language file loaded at start: the one that "langues.opt" (then the options) names in
// the texts folder, else "textes_fra.txt".
std::string fichier_textes_demarrage(const DossiersAppli& dossiers);

// The steps the main window runs once made (initAppli). Any exception is written to the
// console as "ERROR during initialization : " + its message and ends the steps.
void init_appli(TFicheAppli& fiche, const DossiersAppli& dossiers,
                const ResultatDemarrage& demarrage);

// The placeholder entity `nobody`, and the windows that need the texts (also after a change
// of language).
void preparer_fenetres();

// The pieces of the timed saves that the competition folder's code owns (the main file, the
// entity tables, the deletion of the provisional rankings, the backups); those already set
// stay.
struct EnregistreursMinuterie;
void installer_enregistreurs(EnregistreursMinuterie& e);

// Where the shell's own menu commands are installed on the main window; the other command
// groups (the competition folder's File menu ...) are installed here by their own function.
void installer_commandes(TFicheAppli& fiche);

}  // namespace valdore
