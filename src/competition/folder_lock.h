// The marker files of a competition folder: the main computer's lock "etat.txt", the marks
// of a permanent copy ("copie.txt"), of a backup ("BACKUP.txt") and of a failed save
// ("ERROR.txt"), and the permission "droit.txt" for auxiliary stations to open the folder as
// a file.
//
// The lock is an operating-system lock on "etat.txt" (platform/file_lock.h): the main
// computer takes it when it opens or creates the competition and holds it until closing; it
// writes the folder's path as the file's only line. Any other station asks for the lock only
// to learn whether a main computer holds the folder, and lets it go at once. A main computer
// that died left the file but not the lock, so the next one opens the folder normally.
//
// The marks hold the path of the folder they came from as one text value ("..."), written
// safely; "ERROR.txt" holds the text value "echec_sauvegarde".
#pragma once

#include <optional>
#include <string>

namespace valdore {

inline constexpr const char* FICHIER_VERROU = "etat.txt";
inline constexpr const char* FICHIER_COPIE = "copie.txt";
inline constexpr const char* FICHIER_BACKUP = "BACKUP.txt";
inline constexpr const char* FICHIER_ERREUR = "ERROR.txt";
inline constexpr const char* FICHIER_DROIT = "droit.txt";
inline constexpr const char* FICHIER_PAS_ETAT = "aaPasFaireCela.txt";

// ---- the lock ----

// Takes the lock of the folder and writes the folder as its only line. False when another
// program holds it or the file cannot be opened (logged as a warning, never an error).
bool prendre_verrou_competition(const std::string& dossier);
// Releases the lock held by this program (nothing when none is held; never reports).
void liberer_verrou_competition();
bool verrou_competition_tenu();
// Whether no main computer holds the folder's lock right now (asked and let go at once).
bool verrou_competition_libre(const std::string& dossier);

// ---- the marks ----

// Writes "copie.txt" or "BACKUP.txt" into the folder with the source folder's path. False
// when it could not be written.
bool ecrire_marque(const std::string& dossier, const char* nom_marque, const std::string& source);
// The path held by a mark; nothing when the mark is missing or unreadable.
std::optional<std::string> lire_marque(const std::string& dossier, const char* nom_marque);
bool marque_presente(const std::string& dossier, const char* nom_marque);
bool supprimer_marque(const std::string& dossier, const char* nom_marque);
// Writes "ERROR.txt" with the text value "echec_sauvegarde".
bool ecrire_marque_erreur(const std::string& dossier);

// ---- the permission ----

// Whether the folder's "droit.txt" forbids opening by file: its first line holds an "="
// that is not its last character, and the character after the first "=" is not "1". A
// missing or unreadable file allows.
bool ouverture_par_fichier_interdite(const std::string& dossier);
// Writes "droit.txt" of the open competition's folder ("canread=0" to forbid, "canread=1"
// to allow); when written, sets or removes `client_serveur_oblige` on the competition and
// marks it modified. When it cannot be written, warns and changes nothing else. True when
// written.
bool fixer_ouverture_par_fichier(bool interdire);
// The "Interdire ouverture par fichier" command: from the menu asks the user (default yes)
// and sets the answer; without the menu (creating a competition) allows.
void interdire_ouverture_par_fichier(bool depuis_menu);

}  // namespace valdore
