// Publication of the competition's pages on an FTP server through the system's command-line
// FTP client (lftp by default; its path is the setting "AppliFTP"): the settings (program,
// host, user, password, remote folder), the pending files and their batches, the command
// scripts, and the reading of the client's outcome.
//
// A batch runs in a worker thread of its own, at most one at a time: the script goes to the
// client on its standard input (never into a file, never on its command line), the client is
// waited for, and its exit code and output are read. A failed connection, a failed "cd"
// (the script stops there: the client quits on the first command that fails, so no page
// lands in the login folder) or a failed transfer puts the batch's files back among the
// pending files for the next batch. The main timer collects the outcome on the main thread
// (envoyer_en_attente), once a second.
//
// Security: host, user, password, remote folder and file names holding a control character,
// or beginning with "!" (a shell escape of the clients) or "-" (an option), are refused; every
// name is quoted in the script. The password is stored in the user's own protected file
// (owner-only rights), never in the competition, and masked in every text shown or logged.
// FTP itself sends it in clear: the window says so.
//
// Leaves to callers: the window (fields, buttons); what the web folder is.
#pragma once

#include "platform/process_run.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace valdore {

// The client run when "AppliFTP" is empty.
inline constexpr const char* CLIENT_FTP_DEFAUT = "/usr/bin/lftp";

struct ParametresFtp {
  std::string programme, hote, utilisateur, passe, repertoire_distant;
};

// A text that may go into a script: no control character, no leading "!" nor "-".
bool texte_ftp_sur(const std::string& texte);
// The text between double quotes, with "\" and """ escaped by a backslash.
std::string citer_ftp(const std::string& texte);
// The non-empty levels of a remote folder ("/a//b/" gives a, b), each trimmed.
std::vector<std::string> niveaux_repertoire_ftp(const std::string& repertoire);

// The scripts (one command a line). The connection lines: the client's settings (stop at the
// first failed command, bounded retries), "open" and the trimmed host, "user" with the
// trimmed user and password, then "cd" and each level. The upload adds "put" for the style
// sheets given, then for each file, then "close" and "quit"; the listing "dir",
// "pwd" and "quit". False, with the refused field's key ("hote", "user", "passwd",
// "repDistant", or the file name) in `refus`, when a text is not safe.
bool script_envoi_ftp(const ParametresFtp& p, const std::vector<std::string>& fichiers,
                      const std::vector<std::string>& feuilles_style, std::string& script,
                      std::string& refus);
bool script_liste_ftp(const ParametresFtp& p, std::string& script, std::string& refus);

// The outcome of a client's run: success (started, ended within its delay with code 0 and no
// failed command in its output), a failed "cd" seen in its output, and its output with the
// password masked.
struct IssueFtp {
  bool reussi = false;
  bool cd_echoue = false;
  std::string sortie;
};
IssueFtp lire_issue_ftp(const ResultatProcessus& r, const std::string& passe);

class PublicationFtp {
 public:
  PublicationFtp() = default;
  ~PublicationFtp();
  PublicationFtp(const PublicationFtp&) = delete;
  PublicationFtp& operator=(const PublicationFtp&) = delete;

  ParametresFtp parametres;
  // The folder the pages are written to (the client's working folder).
  std::function<std::string()> repertoire_web;
  // A line of the publication log.
  std::function<void(const std::string&)> journal;
  // How the client is run (tests may put a stand-in; the default runs the program).
  std::function<ResultatProcessus(const std::string&, const std::string&, const std::string&)>
      executer;
  // Longest run of a client, milliseconds.
  int delai_client_ms = 60000;

  bool actif() const { return actif_; }
  // The settings check (the program exists, host, user and password given, every text safe);
  // with montrer, a refusal is shown as an information.
  bool parametres_valides(bool montrer);
  // Active and the settings valid; with montrer and FTP off, the user is told.
  bool pret(bool montrer);
  // Switches FTP on (after the check; the listing runs so that the user sees whether the
  // connection works) or off. False when the check refused it.
  bool activer();
  void arreter();
  // Off, no pending file, the upload count back to 0 (a competition opened or closed).
  void reinitialiser();

  // Adds the names (relative to the web folder) not yet pending, most recent first.
  void publier(const std::vector<std::string>& fichiers);
  // The main timer's step: collects a finished run; then, when no run is under way, files
  // are pending and 5 s passed since the last sending or addition, starts the next batch.
  void envoyer_en_attente();
  // Runs the listing in the background; its output is shown when it has ended.
  void lister_distant();

  size_t nombre_en_attente() const;
  std::vector<std::string> en_attente() const;
  // A run is under way or its outcome waits to be collected.
  bool travail_en_cours() const { return travail_.joinable(); }
  int nombre_envois() const { return envois_; }
  // The output of the client's last run (password masked), as shown or logged.
  const std::string& derniere_sortie() const { return derniere_sortie_; }
  // Waits for a run under way and collects its outcome (tests).
  void attendre();

  static constexpr int64_t ATTENTE_MIN_MS = 5000;

 private:
  enum class Genre { envoi, liste };
  void lancer(Genre genre, std::string script, std::vector<std::string> lot);
  // Collects the outcome of a finished run (with bloquer, waits for a run under way first).
  void recueillir(bool bloquer);
  void terminer_envoi(const IssueFtp& issue);

  bool actif_ = false;
  int envois_ = 0;
  int64_t dernier_ms_ = INT64_MIN / 2;
  std::vector<std::string> attente_;
  std::vector<std::string> lot_;
  Genre genre_ = Genre::envoi;
  std::thread travail_;
  std::atomic<bool> fini_{false};
  mutable std::mutex m_;
  ResultatProcessus resultat_;
  std::string derniere_sortie_;
};

// ---- settings ----

// Loads the fields: "AppliFTP", "HoteFTP", "UtilisateurFTP" from the application options, the
// password from the user's protected file, "RepDistantFTP" from the open competition.
void charger_parametres_ftp(ParametresFtp& p);
// Stores them back (trimmed), with "FTPactif" in the competition when active; the options are
// saved and the competition marked changed.
void enregistrer_parametres_ftp(const ParametresFtp& p, bool actif);
// The user's protected file of secrets (owner-only rights, created so).
std::string lire_secret_utilisateur(const std::string& cle);
bool ecrire_secret_utilisateur(const std::string& cle, const std::string& valeur);

}  // namespace valdore
