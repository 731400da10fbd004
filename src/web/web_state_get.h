// The one GET worker of web publishing: one GET at a time in a worker thread, its answer
// handed on the main thread to the handler named by the caller (a failed GET to the failure
// handler of that name), so that the callers' periodic logic can ask again. The competition's
// state and the results typed on the web both go through it, each with handlers of its own.
//
// Threads: the worker writes its answer and the handler's names under a lock and then
// publishes its end with a release store; the main thread reads them once it has seen the end
// (acquire). The running state is set by the main thread before the worker starts, and only
// the main thread sets it back to free, once it has handed the end over. The address is
// masked in every message.
#pragma once

#include "web/http_helpers.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace valdore {

class RequeteGetHttp {
 public:
  enum class Etat { libre, en_cours, pret, echoue };
  RequeteGetHttp();
  ~RequeteGetHttp();
  RequeteGetHttp(const RequeteGetHttp&) = delete;
  RequeteGetHttp& operator=(const RequeteGetHttp&) = delete;

  // The workers' message sink (the publication log's buffer), set once before any GET.
  std::function<void(const std::string&)> messages;
  // Starts a GET of the address (followed by "?" and the parameters when not empty) unless
  // one runs or its end was not handed over yet; false then.
  bool lancer(const std::string& url, const std::string& parametres,
              const std::string& gestionnaire, const std::string& classe);
  Etat etat() const { return etat_.load(std::memory_order_acquire); }
  // A GET runs or its end waits for traiter_resultat_get.
  bool occupe() const { return etat() != Etat::libre; }
  // Hands the ended GET over (main thread): the handler registered under its name gets the
  // answer (byte-order mark removed, UTF-8 converted then) and the class name; a failed GET
  // goes to the failure handler of that name. False when nothing had ended.
  bool traiter_resultat_get();
  // Handlers by name (an unknown name calls nothing).
  std::map<std::string, std::function<void(const std::string& reponse, const std::string& classe)>>
      gestionnaires;
  std::map<std::string, std::function<void()>> echecs;
  // Handlers that read the answer's character set themselves: they get it with only the
  // byte-order mark removed, never converted.
  std::map<std::string, std::function<void(const std::string& reponse, const std::string& classe)>>
      gestionnaires_bruts;
  // The duration of the last GET ("850ms", "2s").
  std::string duree_texte() const;
  ClientHttpPartage& client() { return client_; }
  void attendre();
  // Waits for the worker and drops an end not handed over yet, calling no handler (the
  // competition closes).
  void oublier();

 private:
  std::atomic<Etat> etat_{Etat::libre};
  mutable std::mutex verrou_;
  std::string gestionnaire_, classe_, reponse_, duree_;
  std::thread travailleur_;
  ClientHttpPartage client_;
};

}  // namespace valdore
