/*
 * Extracts a version from a web answer, orders two versions, and runs the query that obtains one
 * in a background thread. The worker fetches without holding the mutex, passes the answer through
 * lire_version, then publishes state and version together under the mutex. Readers take the same
 * mutex, so they never wait on the network.
 */
#include "shell/version_check.h"

#include "platform/code_page.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "services/web_requests.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace valdore {

namespace {

bool chiffre(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool lettre(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The parts of a version: numbers, then the trailing letters as one text.
void decouper(const std::string& v, std::vector<long>& nombres, std::string& lettres) {
  // "10.26.1A" gives the numbers 10, 26, 1 and the letters "A".
  size_t i = 0;
  while (i < v.size() && chiffre(v[i])) {
    long n = 0;
    while (i < v.size() && chiffre(v[i])) {
      // Further digits are skipped once n has nine, so n stays at or below 999999999 and fits a
      // 32-bit long.
      if (n < 100000000) n = n * 10 + (v[i] - '0');
      ++i;
    }
    nombres.push_back(n);
    if (i < v.size() && v[i] == '.') ++i;
  }
  lettres = v.substr(i);
}

}  // namespace

bool lire_version(const std::string& reponse, std::string& version) {
  std::string t = reponse;
  if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);
  t = t.substr(0, t.find_first_of("\r\n"));
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(0, 1);
  if (t.empty() || t.size() > 24 || !chiffre(t[0])) return false;
  size_t i = 0;
  while (i < t.size() && (chiffre(t[i]) || t[i] == '.')) {
    // Refuses "10." and "10..2": each dot needs a digit after it.
    if (t[i] == '.' && (i + 1 >= t.size() || !chiffre(t[i + 1]))) return false;
    ++i;
  }
  const size_t lettres = t.size() - i;
  if (lettres > 3) return false;
  for (; i < t.size(); ++i)
    if (!lettre(t[i])) return false;
  version = t;
  return true;
}

// Missing parts count as 0, so "10.26" equals "10.26.0". Letters decide only when all numbers
// match, ignoring case, and no letter sorts before "A".
int comparer_versions(const std::string& a, const std::string& b) {
  std::vector<long> na, nb;
  std::string la, lb;
  decouper(a, na, la);
  decouper(b, nb, lb);
  for (size_t i = 0; i < std::max(na.size(), nb.size()); ++i) {
    const long x = i < na.size() ? na[i] : 0, y = i < nb.size() ? nb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  const std::string ma = majuscules(la), mb = majuscules(lb);
  return ma == mb ? 0 : (ma < mb ? -1 : 1);
}

std::string adresse_version(Reglages& reglages) {
  return joindre_adresse(hote_mise_a_jour(reglages), requetes_web::version);
}

// The flag must be raised before the wait, so that the request can stop early; the worker uses
// this object's members and must end before they go.
VerificationVersion::~VerificationVersion() {
  abandon_ = true;
  attendre();
}

void VerificationVersion::lancer(const std::string& adresse, int delai_s) {
  std::lock_guard<std::mutex> g(m_);
  if (etat_ == EtatVersion::obtenu || etat_ == EtatVersion::en_cours) return;
  if (adresse.empty()) {
    etat_ = EtatVersion::non_obtenu;
    return;
  }
  // Joining under the mutex cannot deadlock: a failed state is visible only once the worker has
  // released it for the last time.
  if (travail_.joinable()) travail_.join();  // an earlier query that failed
  etat_ = EtatVersion::en_cours;
  travail_ = std::thread([this, adresse, delai_s] {
    OptionsHttp o;
    o.delai_connexion_ms = 1000L * delai_s;
    o.delai_total_ms = 1000L * delai_s;
    o.taille_max = 64 * 1024;
    o.abandon = &abandon_;
    const ReponseHttp r = http_get(adresse, o);
    std::string v;
    const bool ok = r.ok() && lire_version(r.corps, v);
    std::lock_guard<std::mutex> g(m_);
    etat_ = ok ? EtatVersion::obtenu : EtatVersion::non_obtenu;
    if (ok) version_ = v;
  });
}

EtatVersion VerificationVersion::etat() const {
  std::lock_guard<std::mutex> g(m_);
  return etat_;
}

std::string VerificationVersion::derniere_version() const {
  std::lock_guard<std::mutex> g(m_);
  return version_;
}

// The thread is moved out first and joined without the mutex, which the worker still needs to
// publish its result. A second call finds nothing to join.
void VerificationVersion::attendre() {
  std::thread t;
  {
    std::lock_guard<std::mutex> g(m_);
    t = std::move(travail_);
  }
  if (t.joinable()) t.join();
}

}  // namespace valdore
