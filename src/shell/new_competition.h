// Creating a competition (menu "New"): an individual or a team competition typed in by
// hand, one built from an official XML file of the federation with its entities, or one
// built from the maker's web service. The parameters are asked in the entry form of the
// competition class, a folder named after the short title is made, the table windows are
// created, the file's entities are imported into them, and every table is saved. In the
// common-data application "New" creates the common base instead. A competition already
// open is closed first, through the Close command; when it stays open nothing is created.
//
// Names, addresses and identifiers that come from the file are outside input: the folder's
// name keeps only safe characters and can never name the parent folder, the network
// identifier becomes a valid file name, and the addresses of the file (LiveURL, VideoURL,
// URLorganisateur) are only stored, never opened. The web service's identifier and the
// connection go through the web connection dialog, which never logs the address whole.
#pragma once

#include "lang/values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

class Reglages;
class TFicheEntites;

// What the creation asks of the parts of the shell around it. Every hook has a default.
struct ServicesCreation {
  // The parameters form of the competition (suite: the continue button); true when
  // confirmed. Default: editer_competition below.
  std::function<bool(Alo* competition, bool suite)> editer_competition;
  // The folder under which competition folders are made. Default: the competition folder
  // code's dossier_competitions ("competitions" in the base folder unless set).
  std::function<std::string()> dossier_competitions;
  // Writes the competition's main file in its folder once the tables are saved. Default:
  // the competition folder's main-file writer (a failure is shown and cancels).
  std::function<bool(const std::string& dossier)> enregistrer_competition;
  // The folder of the schema files (empty: the built-in dictionary).
  std::function<std::string()> dossier_schemas;
  // The settings that hold the web service's address. Default: the user's settings.
  std::function<Reglages&()> reglages;
  // Told the web competition identifier of a competition created from the web service.
  std::function<void(const std::string& identifiant)> retenir_id_web;
};
ServicesCreation& services_creation();

// The folder name of a short title: only ASCII letters, digits and "-_.()" kept, leading
// dots dropped, at most 64 characters; "competition" when nothing is left.
std::string nom_dossier_competition(const std::string& titre);
// 8 random lower-case letters from the shared random source.
std::string id_reseau_hasard();

// The parameters form of the open base (the competition, or the common base in the
// common-data application): the entry form of its class on the object with the class's
// shown fields, its button "suite" (continue) or "fermer", captioned "parametres". The
// network identifier is read-only when the competition says so (saisie_id_bloquee). When
// confirmed: a change of domain swaps the affiliation column of the competitors' pool and
// match sheets, and a championship of the rules (FIE, FFE) that the loaded categories are
// not for offers the categories choice. True when confirmed.
bool editer_competition(Alo* competition, bool suite);
// The affiliation column of one display list of the competitors' class (setting S, e.g.
// "champs_info_pou_select"): nation1 for an international domain, club1 for any other,
// replacing the other one in place when the wanted one is absent.
void echanger_affiliation_liste(const std::string& reglage, Alo* domaine);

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
// The same, telling whether the data came from the web service.
bool creer_competition(std::string& dossier, bool& depuis_web);
// The common base of the common-data application: its class from "SchemaCommon.ptt" of the
// schema folder, the object with its version and a random network identifier, its
// parameters form, the folder from its short title, the lock, the tables made and saved,
// and the main file. True when the base is open afterwards, its folder in `dossier`.
bool creer_common_data(std::string& dossier);

// Menu "New": the open competition closed first (a refused close creates nothing), then
// creer_competition (creer_common_data in the common-data application), the duplicate
// affiliations merged and the console told; an error on the way is logged and ends the
// creation.
void NouvellecomptitionClick();

}  // namespace valdore
