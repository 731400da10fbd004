// Backups and the permanent copy of the open competition.
//
// Backups are dated copies of the competition folder, made by hand, automatically while the
// competition changes, and in an emergency when saving fails at closing, into the backup
// folder (`RepertoireSVG`, by default the competition folder + "-BAK") and the optional
// second one (`RepertoireSVG2`). The permanent copy is a second folder into which every save
// also writes; its "copie.txt" names the competition folder it copies.
//
// A copy is written only into a folder whose "copie.txt" names the folder open now: a
// backup or an old copy opened as a competition never writes over the live copy that the
// main computer still feeds. When the mark names another folder, copying is switched off
// and the user is told.
//
// Copying the files of a large folder lets the user's window live: a worker copies while
// the main thread calls the installed pump (the main window's event processing) every 25 ms
// until the copy is done; the copy-or-backup guard keeps the timed saves away meanwhile.
//
// Kinds of operation: "sauvegarde" (backup), "sauvegardeAuto" (automatic backup), "copie"
// (start a permanent copy in a new folder), "reprisecopie" (resume copying into the known
// copy folder), "enregistrer" (write the whole competition from memory into a given new
// folder). Any other kind is a backup into a dated folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace valdore {

struct DateHeure;

// ---- state ----

struct EtatSauvegardes {
  int echecs_copie = 0;                // copy-folder checks that found no "copie.txt"
  bool copie_ou_sauvegarde = false;    // the copy-or-backup guard
  int64_t debut_copie_ms = 0;          // when the guard was set
  int64_t derniere_sauvegarde_ms = 0;  // the last save or backup (also set at opening)
  bool modifiee_depuis_sauvegarde = false;
  std::string dernier_echec;  // kind + "|" + target folder of the last failure
  // The file and the reason of the current save's failure (empty: none noted), and the
  // folder of the last emergency backup made (empty when it failed).
  std::string echec_fichier, echec_raison, dernier_secours;
};
EtatSauvegardes& etat_sauvegardes();

// The event processing called between slices of a long copy (nothing by default).
void installer_pompe_evenements(std::function<void()> pompe);
// Twice the time between two calls of the pump while a copy runs (ms).
inline constexpr int64_t TRANCHE_COPIE_MS = 50;

// Writing the whole competition from memory into a folder (installed by the layer that owns
// the tables). False with the failed piece's name.
using EcritureEnMemoire = std::function<bool(const std::string& dossier, std::string& piece)>;
void installer_ecriture_en_memoire(EcritureEnMemoire ecriture);

// ---- the copy's health ----

// Whether copying into the copy folder is on and may go on: the copy folder's "copie.txt"
// names the folder open now. A mark that names another folder switches copying off at once
// with the warning "plus_copie"; a missing mark counts a failure, and the 20th switches
// copying off with a log line.
bool copie_active();
// The check made when a competition is opened with a copy folder: false (copying off, the
// user told) when the folder's mark names another folder.
bool verifier_marque_copie();

// ---- the operation ----

// The dated backup folder name: root + "/" + the competition folder's own name (without an
// old stamp "-mmdd_hhnnss") + "-" + the stamp of the time, with "b".."z" appended when
// taken.
std::string nom_dossier_sauvegarde(const std::string& racine,
                                   const std::string& dossier_competition, const DateHeure& moment);
// Creates the dated backup folder for the kind (second folder when `second` is "2").
// Empty with the error text on failure.
std::string dossier_sauvegarde_date(const std::string& sorte, const std::string& second,
                                    std::string& erreur);
// Copies the files of the folder (".vdw", ".txt" except "etat.*", ".log"; not the
// sub-folders) over those of the target, each through the safe write. False with the error
// on the first failure or when another copy runs ("E13 ...").
bool copier_fichiers_competition(const std::string& source, const std::string& cible,
                                 std::string& erreur);
// One backup, copy or save into a folder; `dossier` is the target (given for
// "enregistrer", found or chosen for the others and given back). True on success.
bool enregistrer_copie_sauvegarde(const std::string& sorte, const std::string& second,
                                  bool depuis_fichiers, std::string& dossier);
// The operation into the first backup folder, then the second for the backup kinds.
bool sauvegarder(const std::string& sorte, bool depuis_fichiers);
// sauvegarder from the folder's files.
bool sauvegarder_maintenant(const std::string& sorte);
// Whether the automatic backup is due now (open, modified since the last backup, period
// positive and passed, no copy or backup running, not the common-data mode).
bool sauvegarde_auto_due();

// ---- the backup folders ----

// Sets up the first (second empty) or second ("2") backup folder and stores it.
void creer_repertoire_svg(const std::string& second);
// The checks after opening: the backup folder made when missing, the second one forgotten
// when missing, the copy folder reported.
void verifier_repertoires_sauvegarde();
// The menu commands that stop a backup folder; and the period of the automatic backup.
void supprimer_repertoire_svg(const std::string& second);
void choisir_periode_sauvegarde();

}  // namespace valdore
