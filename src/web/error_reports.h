// The two exchanges with the maker's servers that run without the operator asking: the
// program's error reports posted to the web service ("store_error.php"), and the check,
// once a day, of the latest version at the update site ("VersionV10.php", with the history
// counters of the failed checks, "Historique.php").
//
// Error reports: the main timer calls poster_erreur_suivante once a second while no report
// is on its way; it takes the journal's oldest entry (base/journal.h) and posts it in a
// worker, at most 81 in a run; without an open competition, or past the limit, the journal
// is emptied without posting. poster_erreur posts a text at once.
//
// Threads: the posting flag is set by the main thread when it starts the worker (release)
// and cleared by the worker when it is done; the pending report is handed over under a lock
// and taken once by the worker; the latest version text (web/about_info.h, the one store the
// about box reads) is written under a lock by the check and read by the main thread. The check's
// settings are read and written through a settings object of its own over the user's settings file
// (the file is read again before each write), never through the main thread's. A failed post is not
// retried; a failed check leaves the latest version empty and counts one failure in the history on
// the day's first check.
//
// Leaves to callers: when to check (start-up, on the first start of a day). The check runs at
// most once a run once it was answered; a check on its way when its owner ends is abandoned.
#pragma once

#include "services/web_services.h"
#include "web/http_helpers.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace valdore {

// The version the servers know this program by: the first two parts of the build's version
// ("10.25").
std::string version_serveurs();
// The query with the counter of the name grown by one ("a=1&b=2" with "b" gives "a=1&b=3";
// a new name is appended as "name=1", after "&" unless the query is empty).
std::string incrementer_compteur_requete(const std::string& requete, const std::string& nom);

class RapportsErreurs {
 public:
  static constexpr int LIMITE_RAPPORTS = 80;
  ~RapportsErreurs();

  // A competition is open; the "compe" field of a report (the network identifier, a blank,
  // the web identifier upper-cased). Set by the owner; unset: none open, an empty field.
  std::function<bool()> competition_ouverte;
  std::function<std::string()> identifiant_competition;

  // No report is on its way.
  bool libre() const { return !en_cours_.load(std::memory_order_acquire); }
  // Reports posted in this run.
  int nombre_postes() const { return postes_.load(std::memory_order_acquire); }
  // The main timer's step (see above).
  void poster_erreur_suivante();
  // Posts "yyyy-mm-dd_hh:nn:ss " and the text now (the journal is emptied); while a report is
  // on its way it waits as the pending report.
  void poster_erreur(const std::string& texte);
  // The address of the reports (the web service's host; empty when unset).
  static std::string adresse();
  void attendre();

 private:
  void lancer();

  std::atomic<bool> en_cours_{false};
  std::atomic<int> postes_{0};
  std::mutex verrou_;
  std::string en_attente_;
  std::thread travailleur_;
};

// Today as the day of a start or of a version check is written: "dd/mm/yyyy".
std::string jour_de_session();

class VerificationVersionJour {
 public:
  // The history counter a failed check adds to.
  static constexpr const char* COMPTEUR_ECHEC = "echec_version";
  ~VerificationVersionJour();

  // Starts the check in a worker unless it was answered or is on its way; without an update
  // site set nothing is asked and the check ends at once as not answered. Its answer goes to
  // info_derniere_version (web/about_info.h).
  void lancer_info_maj();
  EtatVersion etat() const { return etat_.load(std::memory_order_acquire); }
  bool en_cours() const { return etat() == EtatVersion::en_cours; }
  void attendre();

 private:
  // True when the update site answered the version request and the counter report.
  bool verifier(const std::string& fichier_reglages, const std::string& hote);

  // Set to en_cours by the main thread before the worker starts, to its end by the worker.
  std::atomic<EtatVersion> etat_{EtatVersion::inconnu};
  std::atomic<bool> abandon_{false};
  std::thread travailleur_;
};

}  // namespace valdore
