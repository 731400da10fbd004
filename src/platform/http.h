// HTTP transport: blocking GET and POST requests (form fields, or multipart with files) over
// libcurl, meant to be called from the program's worker threads, never from the window
// thread.
//
// Promises:
// - Only "http" and "https" addresses are fetched, on the first request and on every
//   redirect; any other scheme ("file", "ftp", ...) is refused before anything is sent.
// - TLS certificates and host names are always verified; a request can name its own file of
//   trusted authorities in place of the system's (a private service, the tests), never
//   switch the check off.
// - Every request has a connection delay and a total delay; an answer longer than the
//   request's size limit is cut off and reported, never held whole in memory.
// - The answer is returned with its status code, its body, its content type, the time taken,
//   and, on failure, a kind of failure (`EchecHttp`) and the failure in words (libcurl's
//   English words, for logs: callers show their own texts through the kind).
// - A session (`SessionHttp`) keeps its cookies in memory from one request to the next and
//   reuses its connections; it is used by one thread at a time. The free functions make a
//   fresh session for one request, without cookies kept.
// - Form fields and address parts are percent-encoded byte by byte: texts are sent in the
//   program's code page, the caller names the character set to the peer when it must.
// - A request can be abandoned from another thread through its abandon flag; it then ends
//   soon with `EchecHttp::abandon`.
//
// - libcurl is loaded when the first session is made, not at start-up. When it cannot be
//   loaded, every request fails with `EchecHttp::autre` and words that say libcurl could
//   not be loaded, and why.
//
// Leaves to callers: what the answer means, retries, the texts shown to users.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

// Name and value of a form field (url-encoded form or query).
using ChampHttp = std::pair<std::string, std::string>;

// One part of a multipart form: a plain field, or a file sent under a file name (the bytes
// given, or read from a path when `chemin` is set).
struct PartieHttp {
  std::string nom;
  std::string valeur;        // the field's value, or the file's bytes
  std::string nom_fichier;   // set: the part is a file sent under this name
  std::string type_contenu;  // e.g. "text/html"; empty: libcurl's default
  std::string chemin;        // set: the file's bytes are read from this path instead
};

enum class EchecHttp {
  aucun,            // the transfer completed (whatever the status code)
  adresse_refusee,  // malformed address, or a scheme other than http/https
  resolution,       // the host name could not be resolved
  connexion,        // no connection could be made
  delai,            // the connection or total delay ran out
  tls,              // the peer's certificate or TLS handshake was refused
  trop_grand,       // the answer exceeded the size limit
  abandon,          // the request was abandoned through its flag
  fichier,          // a multipart file could not be read
  autre             // any other transfer failure
};

struct OptionsHttp {
  long delai_connexion_ms = 10000;
  long delai_total_ms = 30000;                   // the whole request, answer included
  bool suivre_redirections = true;               // at most 10, http/https only
  std::size_t taille_max = 64u * 1024u * 1024u;  // largest answer body kept
  std::vector<std::string> entetes;              // extra request headers, "Name: value"
  std::string agent;                             // User-Agent; empty: "Valdore"
  std::string autorites;  // trusted-authorities file (PEM) used instead of the system's
  const std::atomic<bool>* abandon = nullptr;  // set to true from elsewhere: the request ends
};

struct ReponseHttp {
  EchecHttp echec = EchecHttp::autre;
  long code = 0;               // HTTP status of the last answer (0 when none came)
  std::string corps;           // body of the answer (what came, up to the size limit)
  std::string type_contenu;    // Content-Type of the answer
  std::string adresse_finale;  // address of the last answer, after redirects
  std::string erreur;          // the failure in words; empty on success
  double duree_s = 0;          // time taken by the request

  // The transfer completed and the status is 2xx.
  bool ok() const { return echec == EchecHttp::aucun && code >= 200 && code < 300; }
};

// Percent-encoding of the bytes of a text (letters, digits and "-._~" stay as they are).
std::string encoder_url(const std::string& texte);
// "a=1&b=x%20y": the fields url-encoded for a query or a form body.
std::string encoder_champs(const std::vector<ChampHttp>& champs);

// One HTTP conversation: cookies kept in memory between requests, connections reused. Not
// shared between threads at once. Failures are reported in the answer, never raised.
class SessionHttp {
 public:
  SessionHttp();
  ~SessionHttp();
  SessionHttp(const SessionHttp&) = delete;
  SessionHttp& operator=(const SessionHttp&) = delete;

  ReponseHttp get(const std::string& adresse, const OptionsHttp& options = {});
  // POST of the fields as "application/x-www-form-urlencoded".
  ReponseHttp post(const std::string& adresse, const std::vector<ChampHttp>& champs,
                   const OptionsHttp& options = {});
  // POST of a body as it stands under the given content type.
  ReponseHttp post_corps(const std::string& adresse, const std::string& corps,
                         const std::string& type_contenu, const OptionsHttp& options = {});
  // POST as "multipart/form-data".
  ReponseHttp post_multipart(const std::string& adresse, const std::vector<PartieHttp>& parties,
                             const OptionsHttp& options = {});

  // The cookies held, one "name=value" per cookie (for the tests and the logs).
  std::vector<std::string> cookies() const;
  void oublier_cookies();

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// One request in a fresh session.
ReponseHttp http_get(const std::string& adresse, const OptionsHttp& options = {});
ReponseHttp http_post(const std::string& adresse, const std::vector<ChampHttp>& champs,
                      const OptionsHttp& options = {});
ReponseHttp http_post_multipart(const std::string& adresse, const std::vector<PartieHttp>& parties,
                                const OptionsHttp& options = {});

// Whether a libcurl of that file name loads with every function the transport calls; when it
// does not, erreur says why in the words a failed request would give. A library that
// loads stays loaded.
bool libcurl_chargeable(const std::string& nom, std::string& erreur);

}  // namespace valdore
