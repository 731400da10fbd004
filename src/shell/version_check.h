// The query of the latest program version (lancer_info_maj): started once at start-up, it
// runs in a worker thread of its own and asks the update site's version request; the site's
// host is a per-installation setting with no built-in value ("Web/adresse_version"); with no
// host set nothing is fetched and the query ends as not obtained. The answer's first line is the
// latest version
// ("10.26.1A"); anything else (an error page, a long text) is refused and the query ends as
// not obtained. Nothing downloaded is ever run or stored: only that line is kept.
//
// The main timer reads the state on the main thread (etat, derniere_version); the worker
// only fills them. Destroying the query abandons a request on its way and waits for the
// worker.
#pragma once

#include "base/version.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace valdore {

class Reglages;

enum class EtatVersion { inconnu, en_cours, obtenu, non_obtenu };

// The version in the first line of an answer (blanks trimmed, a byte-order mark allowed):
// digits and dots, starting and ending with a digit, then at most three letters; false for
// anything else.
bool lire_version(const std::string& reponse, std::string& version);
// Compares two versions part by part (numbers as numbers, then the letters): < 0 when a is
// older than b, 0 when equal, > 0 when newer.
int comparer_versions(const std::string& a, const std::string& b);

// The address of the query: the update site's host (the setting "Web/adresse_version", none
// by default) and its version request; empty when the host is unset.
std::string adresse_version(Reglages& reglages);

class VerificationVersion {
 public:
  VerificationVersion() = default;
  ~VerificationVersion();
  VerificationVersion(const VerificationVersion&) = delete;
  VerificationVersion& operator=(const VerificationVersion&) = delete;

  // Starts the query of the address in the background unless it was obtained or is on its
  // way; an empty address ends it at once as not obtained.
  void lancer(const std::string& adresse, int delai_s);
  EtatVersion etat() const;
  // The latest version (empty unless obtained).
  std::string derniere_version() const;
  // Waits for the worker to end (tests).
  void attendre();

 private:
  mutable std::mutex m_;
  EtatVersion etat_ = EtatVersion::inconnu;
  std::string version_;
  std::thread travail_;
  std::atomic<bool> abandon_{false};
};

}  // namespace valdore
