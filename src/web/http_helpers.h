// The HTTP helpers every exchange with the web service goes through: a synchronous GET and
// form POST with a fresh client (GetDirect, PutDirect), the POST of a worker thread over a
// shared client (PutDeThread), the hand-out of that shared client (client_http_partage), the
// check of an error answer, the sorting of a failure into words for the user, and the masking
// of the password digest in every text that reaches a console, a log or a dialog.
//
// Promises: no helper raises; a failure comes back as an answer text ("false, ERROR|...",
// "false, Erreur|...", or empty for PutDirect). Every client follows redirects and waits at
// most the read time-out. Addresses may be http or https (the platform refuses any other
// scheme). A console line never holds the value of a "pass" field.
//
// Leaves to callers: what an answer means; which fields a request carries.
#pragma once

#include "platform/http.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace valdore {

// ---- settings of every web request ----

// Read time-out of every web client in milliseconds (30000 at start).
int delai_lecture_http_ms();
void fixer_delai_lecture_http_ms(int ms);
// Server-load delay in seconds sent as "delai" (0 at start).
int delai_charge_serveur();
void fixer_delai_charge_serveur(int s);
// The character-set name sent as "encoding": the program's code page name, "iso-8859-1"
// when none is chosen.
std::string encodage_http();
// The options of a web request: redirects followed, the read time-out.
OptionsHttp options_requete_web();

// ---- masking of the password digest ----

// The text with the value of every "pass=" field (in a query, a form line or a log line) and
// every "IdBrivo"-free digest given replaced by "****", so that a console or log line, or a
// dialog, never shows the credential. The digest itself, when given and not empty, is masked
// wherever it stands.
std::string masquer_secrets(const std::string& texte, const std::string& digest = std::string());

// ---- answers and failures ----

// When the answer begins with "<br" or contains "false|error": two console lines, the address
// (masked) and the answer.
void signaler_reponse_erreur(const std::string& url, const std::string& reponse);
// The words of a failure for the user (the address masked): a forbidden access with the
// support address (setting "Web/contact_support"), a missing path with the address, no
// connection with the address, or the failure text itself.
std::string classer_erreur_http(const std::string& echec, const std::string& url);
// The failure of a platform answer in words ("" when it succeeded): the platform's words
// with a socket or 404 marker that classer_erreur_http recognises.
std::string texte_echec_http(const ReponseHttp& r);

// ---- the three helpers ----

// Synchronous GET. The answer trimmed, converted from UTF-8 when it begins with a byte-order
// mark or when forcer_conversion; "false, ERROR|" + the failure on a failure.
std::string GetDirect(const std::string& url, bool forcer_conversion = false);
// Synchronous form POST of "name=value" lines. The answer as it came; empty on a failure.
std::string PutDirect(const std::string& url, const std::vector<std::string>& lignes);

// A client kept for the run and handed to one worker at a time; a worker that finds it busy
// uses a fresh one of its own.
struct ClientHttpPartage {
  std::unique_ptr<SessionHttp> session;
  std::atomic<bool> occupe{false};
  std::atomic<uint32_t> usages_partage{0}, usages_frais{0};
};
// The client of the PutDeThread callers.
ClientHttpPartage& client_put_de_thread();

// A client taken for one request: the shared one (released at the end) or a fresh one.
class ClientPris {
 public:
  ClientPris(ClientHttpPartage& partage, const std::string& appelant);
  ~ClientPris();
  ClientPris(const ClientPris&) = delete;
  ClientPris& operator=(const ClientPris&) = delete;
  SessionHttp* session() const { return session_; }
  bool partage() const { return partage_; }
  const std::string& erreur() const { return erreur_; }

 private:
  ClientHttpPartage& source_;
  SessionHttp* session_ = nullptr;
  std::unique_ptr<SessionHttp> frais_;
  bool partage_ = false;
  std::string erreur_;
};

// Form POST from a worker thread over the shared client. The answer (converted from UTF-8
// when it begins with a byte-order mark), or "false, Erreur|ERROR 639 ..." and the failure.
std::string PutDeThread(const std::string& url, const std::vector<std::string>& lignes);

// "name=value" lines to form fields (a line without "=" is a name with an empty value).
std::vector<ChampHttp> champs_de_lignes(const std::vector<std::string>& lignes);

}  // namespace valdore
