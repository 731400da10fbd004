// The competition's main file and the folders of the open competition.
//
// Every competition lives in a folder of its own. Its main file ("competition.vdw",
// "CommonData.vdw" in the common-data mode, "multiCompetition.vdw" in the multi-competition
// base) holds the competition object and the formula object as definition forms, preceded
// (except in the common-data mode) by one comment line, the header, that names the
// competition for the home page without evaluating the file:
//
//   ;|compe=<id>|encoding=<charset>|date=<date>|arme=<w>|sexe=<s>|type_compe=<t>|titre=<short>
//   /<line>|etat=<state>|
//
// Each header value is plain text in which "|", CR and LF are replaced by a blank, so that a
// title can neither add a field nor split the line.
//
// The forms follow: the class symbol's object, the competition object, the formula's
// symbols (not in the common-data mode), then one form per class of the class's `tables`.
// Only (def ma_competition ...) (or mes_CommonData) and (def ma_formule ...) are read back;
// the class descriptions always come from the schema (the data dictionary).
//
// The web deletions not yet sent (each class's `cles_supprimees`) are class properties,
// which are not read back: writing the file therefore copies them onto the competition
// object under `cles_supprimees`, as a list of (class key key ...), and opening puts them
// back on their classes (remettre_cles_supprimees).
//
// The folders of the open competition (competition folder, auxiliary folder, copy folder and
// whether copying is on) are kept here for the layers that write into them.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

// ---------------------------------------------------------------------------------------
// Folders of the open competition

struct DossiersCompetition {
  std::string competition;  // absolute, without trailing separator; empty when none is open
  std::string auxiliaire;   // the competition folder + "-AUX", or "a_calculer"
  std::string copie;        // the permanent-copy folder
  bool copie_active = false;
};
DossiersCompetition& dossiers_competition();
// The competition folder of the open competition (empty when none).
const std::string& repertoire_competition();

// ---------------------------------------------------------------------------------------
// Names

// "/competition.vdw", "/CommonData.vdw" or "/multiCompetition.vdw" by application mode.
std::string nom_fichier_principal();
// The open folder followed by nom_fichier_principal.
std::string chemin_fichier_principal();
// "commondata" in the common-data mode, else "competition" (log lines).
std::string mot_base_ouverte();

// A name that came from outside (another computer, a formula file, a network identifier)
// made fit to be part of a file name: every character other than letters, digits, "-", "_"
// and "." becomes "_", a leading "." too, and an empty result becomes "_".
std::string nom_fichier_sur(const std::string& nom);

// ---------------------------------------------------------------------------------------
// Header and writing

// The header text without its leading semicolon.
std::string entete_competition();
// A header value as written: "|", CR and LF replaced by a blank.
std::string valeur_entete(const std::string& valeur);
// The header fields read back from a header line (with or without the semicolon): the value
// of the field, empty when absent.
std::string champ_entete(const std::string& ligne, const std::string& champ);

// The outcome of writing the main file.
struct EcritureCompetition {
  bool ok = false;
  std::string chemin;  // the path written (empty when nothing was written)
  std::string erreur;  // "lecture_seule", "open failed", "write failed" or empty
};
// Writes the main file into the folder, in one safe write (a failure keeps the old file).
// Nothing on an auxiliary or display station (error "lecture_seule"); an empty folder
// succeeds without writing.
EcritureCompetition ecrire_fichier_competition(const std::string& dossier);

// The class lists `cles_supprimees` copied onto the competition object (nil when none);
// put back on their classes after opening.
void noter_cles_supprimees();
void remettre_cles_supprimees();

// ---------------------------------------------------------------------------------------
// Reading and the schema check

// Evaluates the main file's (def ma_competition ...) (or mes_CommonData) and
// (def ma_formule ...) forms only, after clearing both symbols. False when the file cannot
// be read or a form fails (the reader shows "fic_pas_charge").
// A file that is not a regular file or has a line longer than LONGUEUR_LIGNE_MAX is refused
// before it is evaluated (false, nothing shown: the caller names it).
bool lire_fichier_competition(const std::string& chemin);
// Why the main file gives no competition, in words: "not a regular file", "empty file",
// "line N longer than ... characters", "no (def ma_competition ...) form"; empty when
// nothing of the kind is seen.
std::string raison_fichier_principal_refuse(const std::string& chemin);
// Clears the class symbols and installs the schema of the competition's kind (the
// dictionary of the data layer, from the schema folder). False when it cannot be installed.
bool charger_schema();
// After reading: the file's mode matches the program's (warnings otherwise), the schema is
// installed and every required class is described. False otherwise, with
// "ERROR: missing classe: <name>" on the console for a missing class.
bool verifier_schema();
// The folder the schema files are read from (the second resource folder by default).
void fixer_dossier_schemas(const std::string& dossier);
const std::string& dossier_schemas();

// ---------------------------------------------------------------------------------------
// Network identifier and state texts

// Blanks removed, lower case, at most 8 characters; with the warning, a competition
// announced on the network with the same identifier but another date, weapon, gender or
// kind is reported.
void normaliser_id_reseau(bool avertir);
// The localised state of the competition (with the prefix "On en est : ..." when asked).
std::string texte_etat_competition(bool prefixe);
// The state in English for the web service.
std::string etat_competition_en();

}  // namespace valdore
