// Creating a competition (menu "New"): an individual or a team competition typed in by
// hand, or one built from an official XML file of the federation with its entities. The
// parameters are asked, a folder named after the short title is made, the table windows
// are created, the file's entities are imported into them, and every table is saved.
//
// Names, addresses and identifiers that come from the file are outside input: the folder's
// name keeps only safe characters and can never name the parent folder, the network
// identifier becomes a valid file name, and the addresses of the file (LiveURL, VideoURL,
// URLorganisateur) are only stored, never opened.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lang/values.h"

namespace valdore {

class TFicheEntites;

// What the creation asks of the parts of the shell around it. Every hook has a default.
struct ServicesCreation {
  // The parameters form of the competition (suite: the continue button); true when
  // confirmed. Default: the short title asked in an input dialog.
  std::function<bool(Alo* competition, bool suite)> editer_competition;
  // The folder under which competition folders are made. Default: the competition folder
  // code's dossier_competitions ("competitions" in the base folder unless set).
  std::function<std::string()> dossier_competitions;
  // Writes the competition's main file in its folder once the tables are saved. Default:
  // the competition folder's main-file writer (a failure is shown and cancels).
  std::function<bool(const std::string& dossier)> enregistrer_competition;
  // The folder of the schema files (empty: the built-in dictionary).
  std::function<std::string()> dossier_schemas;
};
ServicesCreation& services_creation();

// The folder name of a short title: only ASCII letters, digits and "-_.()" kept, leading
// dots dropped, at most 64 characters; "competition" when nothing is left.
std::string nom_dossier_competition(const std::string& titre);
// 8 random lower-case letters from the shared random source.
std::string id_reseau_hasard();

// Closes the created competition without saving: its table windows (those of the
// competition folder code, fenetres_tables) and the competition, formula and referee
// criteria symbols.
void fermer_competition_creee();
// The created competition's tables saved again, the competition closed, and its folder
// opened like any other (lock, recent list, backup folder, table windows); true when open.
bool ouvrir_competition_creee(const std::string& dossier);

// The dialogs and the building of a competition; true when a competition is open
// afterwards. The folder of the new competition in `dossier`.
bool creer_competition(std::string& dossier);
// Menu "New": creer_competition, then the duplicate affiliations merged and the console
// told; an error on the way is logged and ends the creation.
void NouvellecomptitionClick();

}  // namespace valdore
