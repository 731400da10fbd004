// Opening, saving and closing the competition of a folder, with its table windows.
//
// Opening takes the folder's lock (a main station), removes the temporary files that an
// interrupted save left, reads the main file with its schema check (a file that gives no
// competition is refused by name), makes one table window per class of the competition and
// loads every table, the pools, every stored ranking of the phase and the elimination
// tables, reports what could not be loaded and lets the user choose a backup instead (the
// question names every file that could not be read, with the line where it can), records
// the folder in the recent list and checks the backup and copy folders.
//
// Saving writes piece by piece, each piece retried once after 100 ms, only what has pending
// changes: first every file the main file refers to (the entity tables, the formula tables,
// the pools, the rankings, the elimination tables), then the main file, and the main file
// only when all of them were written. The files of a save are one set (base/file_set.h):
// they reach their names together, after the main file was written, so that wherever a save
// stops, the folder holds exactly the last complete save; opening a folder finishes or drops
// the set that a stop left in it. The same goes into the copy folder while copying is on and its
// mark names this folder. Two guards refuse a save of the main file or of the tables while another
// is under way (it is retried later).
//
// Closing saves one last time. When that fails, an emergency backup is made from memory (every
// file, as one set of a new folder), then the user is told once which file failed and why,
// and where the backup went; if even that fails, nothing is released: the competition stays
// open, the failure is shown and the program refuses to quit, so that no change is lost.
//
// Every flag an operation sets for its own duration (closing, busy, the save guards, the
// keys written only into the copy) is put back on every way out, errors included.
//
// The main window's share (tabs, menus, ending the program) goes through the hooks it
// installs (FenetreStockage); tests use the default, which does nothing.
#pragma once

#include "lang/values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;

// The tab of the current phase (aller_au_bon_onglet).
enum class OngletPhase { accueil, tireurs, arbitres, poules, tableaux };

class FenetreStockage {
 public:
  virtual ~FenetreStockage() = default;
  virtual void aller_a_l_onglet(OngletPhase onglet) {}
  virtual void curseur_attente(bool oui) {}
  // Status 4 at closing: the competition folder is now the emergency backup; the program
  // ends.
  virtual void terminer_programme() {}
};
void installer_fenetre_stockage(FenetreStockage* f);
FenetreStockage& fenetre_stockage();

// ---- state ----

// Busy while an opening or a creation runs.
bool occupe();
// The table windows of the open competition (owned here), in creation order.
const std::vector<std::unique_ptr<TFicheEntites>>& fenetres_tables();

// ---- opening ----

// Opens the competition whose main file is given; true when a competition is open
// afterwards. The flags say whether it is opened from a main computer over the network or
// the web, and whether the tables' display formats are kept.
bool ouvrir_ceci(const std::string& chemin, bool client_udp, bool garder_formats, bool client_web);
// The loading sequence itself (the folder already set).
bool ouvrir_competition(const std::string& chemin);
// Makes one table window per class of the competition's tables (and the pistes).
void creer_les_tables();
// The tab of the current phase.
OngletPhase onglet_de_phase();
void aller_au_bon_onglet();

// ---- saving ----

// Saves everything; the report is empty when all went well, else one line per piece that
// failed twice.
std::string enregistrer_tout();
// The main file into the competition folder (and the copy folder), after every piece it
// refers to that has pending changes; when one of them cannot be written the main file is
// left as it is (false). True when no change is left pending in the competition folder.
bool sauver_fichier_principal();
// One write of the main file into a folder with the counter update.
void ecrire_fichier_principal(const std::string& dossier, bool copie);
bool enregistrer_tables();
// Writes the tables of the classes that have pending changes; false when one failed or when
// another table save was under way.
bool enregistrer_ces_tables(const std::vector<Symbole*>& classes);
void set_ces_tables_enregistrees(const std::vector<Symbole*>& classes);
// What a timer job calls: every piece that changed is written; false when something is
// left for the next time.
bool sauver_ce_qui_a_change();
// The whole competition written from memory into a folder, as one set (the formula's
// tables with the others); false with the failed piece, and nothing of it left in the
// folder. ecrire_pieces_dans writes the same files without a set of its own.
bool ecrire_competition_dans(const std::string& dossier, std::string& piece);
bool ecrire_pieces_dans(const std::string& dossier, std::string& piece);
// Runs writes of the competition's files as one set of the folder (and of its copy): the
// writes, then the main file (sauver_fichier_principal); the set is renamed into place only
// when the main file holds no change left to write, else its files wait for the next save.
// At the first failed write since the last save that worked, the emergency backup is made
// and the user is told which file failed, why, and where the backup went (or that it
// failed). True when the writes and the main file succeeded.
bool enregistrer_en_un_ensemble(const std::function<bool()>& ecritures);
// Records the file and the reason of a failed save (the first of a save wins).
void noter_echec_sauvegarde(const std::string& fichier, const std::string& raison);
// "The competition could not be saved: <file> (<reason>)", from the save's failure.
std::string texte_echec_sauvegarde();
// The emergency backup from memory after a failed save (logged with the report); the
// folder made, empty when it failed. When dire, the user is told the failure and the
// backup's outcome in one message.
std::string secours_apres_echec(const std::string& rapport, bool dire);

// ---- closing ----

// Saves (when asked) and releases the competition. Status 10: saved (or nothing to save)
// and released; 4: saving failed, the emergency backup was made and the program ends; 3:
// both failed, nothing released, the competition stays open.
int enregistrer_tout_et_liberer(bool sauver);
// Closes the competition; false when it is still open.
bool fermer_compe(bool sauver, bool garder_mode, bool quitter);
// Releases the lock and forgets the folders; the main window's title follows.
void fin_fermer();
// The "Close" command.
void fermer_commande();
// Whether the program may quit now (asks when a competition is open, closes it on yes). An
// error raised meanwhile refuses and is logged.
bool peut_quitter(const std::string& nom_programme);

}  // namespace valdore
