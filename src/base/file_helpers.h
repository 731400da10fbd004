// File helpers: the text files of the program opened and closed with their failures logged
// in one agreed way, the safe write that never leaves a half-written file, path helpers,
// the safe joining of a folder and a name built from data, the launcher of documents and
// programs, and the purge of old run logs.
//
// Paths are written with "/" on this system; the path helpers also take "\" as a separator,
// since stored paths may come from Windows computers.
#pragma once

#include "base/errors.h"
#include "platform/clock.h"
#include "platform/os.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace valdore {

// ---- folders and state fixed by the shell ----

// The base folder: the folder that holds the resource folders and the competitions folder,
// fixed by start-up (empty until then). A full path without a trailing separator.
void fixer_repertoire_base(const std::string& dossier);
std::string repertoire_base();

// Whether a competition is open and its folder are read from the context that the shell
// fills for the logs (contexte_logs() of core/run_log.h).

// ---- text files ----

// Raised when a file cannot be opened; carries the system's error number.
class erreur_fichier : public erreur_gene {
 public:
  erreur_fichier(std::string message, int code) : erreur_gene(std::move(message)), code_(code) {}
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// How ouvrir_ecriture_fichier writes.
enum class ModeEcriture {
  // Into a temporary file of the same folder, renamed over the target when fermer_fichier
  // has flushed it to disk: the old file stays whole until the new one is complete.
  sure,
  // Straight into the target, created or emptied at once: only for files that must exist
  // while they are open (lock files held open as a sign).
  directe,
  // As sure, but a target that already holds exactly the bytes written is left as it is (no
  // flush to disk, no rename): for files rewritten at every start and mostly unchanged.
  sure_si_change,
};

// The longest line lire_ligne gives by default; a longer one is cut into several. Files read
// whole by design (competition files, interchange files, which may hold a whole document on
// one line) lift the bound with fixer_longueur_ligne_max: only regular files are opened, so
// their lines are bounded by their size.
constexpr size_t LONGUEUR_LIGNE_MAX = 1 << 20;

// A text file opened by ouvrir_lecture (regular files only) or ouvrir_ecriture_fichier.
// Lines are read up to CR LF, LF or CR; written lines end with CR LF. Destroying a file still open
// for a safe write abandons that write: the old file is kept.
class FichierTexte {
 public:
  FichierTexte() = default;
  ~FichierTexte();
  FichierTexte(const FichierTexte&) = delete;
  FichierTexte& operator=(const FichierTexte&) = delete;

  bool ouvert() const { return flux_ != nullptr || ecriture_sure(); }
  const std::string& chemin() const { return chemin_; }
  // The first I/O error number met since opening (0 when none).
  int erreur() const { return erreur_; }

  // The next line (false at the end of the file).
  bool lire_ligne(std::string& ligne);
  void fixer_longueur_ligne_max(size_t n) { longueur_ligne_max_ = n; }
  // Everything left, as bytes.
  std::string lire_reste();
  // The same into r (its room kept: a reader that loads file after file allocates once).
  void lire_reste_dans(std::string& r);
  bool fin();

  void ecrire(std::string_view texte);
  void ecrire_ligne(std::string_view ligne);

 private:
  friend void ouvrir_lecture(FichierTexte&, const std::string&);
  friend void ouvrir_ecriture_fichier(FichierTexte&, const std::string&, ModeEcriture);
  friend bool fermer_fichier(FichierTexte&, const std::string&);
  void abandonner();
  int valider_ecriture_sure(int code);
  bool ecriture_sure() const { return fd_ >= 0 || temporaire_differe_; }

  std::FILE* flux_ = nullptr;  // reading, or a direct write
  std::string chemin_;
  // A safe write: its temporary file (open) and the whole text, kept in memory and written
  // with one call when the file is closed.
  int fd_ = -1;
  std::string tampon_;
  std::string temporaire_;  // the temporary file of a safe write in progress
  bool si_change_ = false;  // ModeEcriture::sure_si_change
  // A safe write over a regular file that stays when its text is unchanged: the temporary
  // file is made at closing, and only when the text differs.
  bool temporaire_differe_ = false;
  bool ecriture_ = false;
  int erreur_ = 0;
  size_t longueur_ligne_max_ = LONGUEUR_LIGNE_MAX;
};

// Opens a text file for reading (an existing name of another case is found too, as for
// writing: folders come from systems whose file names ignore case). On failure
// the report is the developer trace "WARN <error> while opening(read) file <path>" when the
// path contains ".opt", "droit.txt" or "etat.txt", or ".vdw" while no competition is open;
// otherwise the console error "ERROR <error> while opening(read) file <path>"; then the
// failure is raised (erreur_fichier).
void ouvrir_lecture(FichierTexte& f, const std::string& chemin);
// Opens a text file for writing (the file is replaced on closing, or at once in the direct
// mode). On failure: the developer trace "WARN ... while opening(write) file <path>" for a
// path containing ".log", "droit.txt" or "etat.txt", else the console error "ERROR ...";
// then the failure is raised (erreur_fichier).
void ouvrir_ecriture_fichier(FichierTexte& f, const std::string& chemin,
                             ModeEcriture mode = ModeEcriture::sure);
// Closes the file; a safe write is flushed to disk and renamed over the target (inside a set
// of files written together, a target that already holds exactly the bytes is left as it
// is, see ecriture_inchangee_permise of platform/os.h). When that
// fails (or a write failed before), the old file is kept and, unless the name is exactly
// "etat.txt", the console error "ERROR <number> while closing file <name>: <the system's
// reason in words> - <path>" is written.
// Never raises; true when all went well.
bool fermer_fichier(FichierTexte& f, const std::string& nom);

// The lines of a text file appended to the list: opened by ouvrir_lecture (so a name of
// another case is found too, and a failure to open is reported as it reports it), read up
// to CR LF, LF or CR. False when it cannot be opened or when a read fails; the lines read
// before a read failure are kept.
bool lire_lignes(const std::string& chemin, std::vector<std::string>& lignes);
// The whole text file as bytes, opened in the same way; false as for lire_lignes.
bool lire_contenu(const std::string& chemin, std::string& contenu);

// The safe write of a whole file is the platform's ecrire_fichier_sur (platform/os.h).

// ---- names and paths ----

// The part before the last separator (without it); empty when there is none.
std::string repertoire_de(const std::string& chemin);
// The part after the last separator; the whole path when there is none.
std::string nom_de_fichier(const std::string& chemin);
// The part after the last occurrence of the character; the whole text when there is none.
std::string apres_dernier(const std::string& texte, char c);

// Whether the name is a plain file name that stays inside its folder: not empty, not "."
// or "..", and without "/", "\", ":" or control characters.
bool nom_sans_chemin(const std::string& nom);
// The folder joined with a name built from data (a table's name, an identifier received
// from another station). Raises when the name is not a plain file name, so that no name
// reaches outside its folder.
std::string chemin_dans(const std::string& dossier, const std::string& nom);

// When the path begins, ignoring case, with the base folder and a separator: the rest after
// them; otherwise the path unchanged.
std::string chemin_relatif(const std::string& chemin);
// A non-empty path that neither begins with a separator nor has ":" as its second
// character is placed under the base folder (its "\" separators become "/"); any other path
// is unchanged.
std::string chemin_absolu(const std::string& chemin);
// The same test; a relative path is placed under the competitions root of the open
// competition's folder (the folder's path up to and including its first "competitions"
// folder, ignoring case); unchanged when the folder holds no such part.
std::string chemin_absolu_competitions(const std::string& chemin);
// Whether the folder exists afterwards: creates it when missing (one level).
bool creer_repertoire_si_absent(const std::string& dossier);

// ---- launching ----

// How the window of what is launched should show. The desktop decides in the end: it is a
// wish that the desktop services may not be able to honour.
enum class ModeAffichage { normal, reduit, agrandi, cache };
// Opens the file through the desktop services (platform/desktop.h), never through a command
// shell: a web address or a document with the desktop's default program; an executable
// file is started with the parameters (split into arguments as a command line is, quotes
// kept together) in the folder. A relative file is looked for in the folder first. File,
// parameters and folder are each limited to 255 characters. True when it was started.
bool lancer(const std::string& fichier, const std::string& parametres, const std::string& dossier,
            ModeAffichage mode = ModeAffichage::normal);

// ---- old run logs ----

// Deletes the run logs older than 30 days from the run-log folder (dossier_logs() of
// core/run_log.h: "log" beside the program).
void purger_logs();
// The same in a folder against a given day: every file whose lower-cased name ends with
// ".log" and holds "valdore" followed by eight digits, or by two characters and eight
// digits, a date "yyyymmdd" lower (as text) than the day 30 days before aujourdhui, is
// deleted. Failures to delete are ignored.
void purger_logs(const std::string& dossier, const DateHeure& aujourdhui);

}  // namespace valdore
