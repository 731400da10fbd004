// Folder helpers and file dialogs shared by every subsystem: folders created component by
// component with a warning naming the one that could not be made; the new-folder dialog
// that proposes a free name; the open and save file dialogs with a filter built from the
// expected extension; the overwrite confirmation; small helpers of the main window (memory
// text, menu visibility, closing the secondary windows, the finished-competition line).
//
// None of them raises: a failure is an empty result or false, with the messages told below.
#pragma once

#include <functional>
#include <string>

namespace valdore {

// The message of a key whose one argument is a path ("rep_pas_cree", "fic_existe" ...).
std::string message_chemin(const std::string& cle, const std::string& chemin);

// The folder of the competitions (the new-folder dialog starts there when the proposal has
// no folder). By default the base folder's "competitions".
void fixer_dossier_competitions(const std::string& dossier);
std::string dossier_competitions();

// Creates the folder and its missing parents one component at a time (a network path
// "\\server\share\..." or "//server/share/..." starts after the server's name). The first
// failure is logged (message "rep_pas_cree"), shown as a warning when asked, and gives
// false. True when the folder exists at the end.
bool creer_repertoire(const std::string& chemin, bool avertir);
bool creer_repertoire_avertir(const std::string& chemin);
// Creates the folder that holds the file.
bool creer_repertoire_parent(const std::string& fichier);

// The free name proposed for a new folder in a folder: the name (a numeric suffix "(n)" cut
// first) when free, else the name followed by "(2)", "(3)" ... the first that is free.
std::string nom_repertoire_libre(const std::string& dossier, const std::string& nom);
// The new-folder dialog for a purpose ("creation", "copie", "repsvg", "sauvegarde") with a
// proposed path: the created folder, or empty when cancelled, when the chosen path exists
// (warning "fic_existe") or when it could not be created (warning "rep_pas_cree").
std::string nouveau_repertoire(const std::string& but, const std::string& proposition);

// The open-file dialog: the filter of the pattern's extension when it has 3 characters
// ("*.fta|*.fta|*.*|*.*"), else "*.*|*.*"; starts in the folder given, else the parent of the
// base folder. The path chosen; empty when cancelled.
std::string choisir_fichier(const std::string& titre, const std::string& dossier,
                            const std::string& motif);
// The save-file dialog: starts in the folder when it exists, else in the auxiliary folder
// of the open competition (created when needed). The path chosen; empty when cancelled.
std::string choisir_fichier_enregistrement(const std::string& titre, const std::string& dossier,
                                           const std::string& nom, const std::string& extension);
// True when the path is not empty and either does not exist or the user agrees to write
// over it (red question "ecraser", default no).
bool confirmer_ecrasement(const std::string& chemin);

// The label, a blank and the memory the program uses in bytes, with thousands separators.
std::string texte_memoire(const std::string& libelle);
// Closes the secondary windows (through the action the main window installs) and hides the
// console; fermeture_fenetres_secondaires() is true meanwhile, so that their own close
// handlers know the user did not close them.
void installer_fermeture_fenetres_secondaires(std::function<void()> action);
void fermer_fenetres_secondaires();
bool fermeture_fenetres_secondaires();
// The finished-competition line in green on the console; with the pistes, a second line.
void message_compe_finie(bool avec_pistes);

}  // namespace valdore
