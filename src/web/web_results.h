// Results typed on the web service, fetched and applied on the main computer: the GET worker
// that fetches them (one at a time, its answer handed to the main thread), the application
// of the bouts through the station network's score entry, their journal
// ("BrivoResults.log" in the competition folder), the referees' passwords and the team
// substitutes that come with them, and the request that deletes the applied results on the
// service.
//
// Promises:
// - an answer that does not read as a value is never deleted on the service unapplied at
//   once: it is kept, raw, in "BrivoResults_illisibles.txt" of the competition folder, the
//   operator is told on the console, and the same results are fetched again; only after
//   ESSAIS_REPONSE_ILLISIBLE unreadable answers in a row is their deletion asked;
// - a refused bout changes nothing on this computer (the station network checks every
//   object it writes before its first write);
// - the passwords themselves never reach a trace, a log or the journal;
// - the worker hands its answer over through a lock, and its ready flag is published after
//   the answer; the main thread sets the running flag before it starts the worker.
//
// Leaves to callers: the main timer asks (demander_resultats_brivo) when no GET runs or
// waits, and hands a ready answer over (traiter).
#pragma once

#include "lang/values.h"
#include "web/http_helpers.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace valdore {

// The one GET worker of the web layer: an address, its query, the name of the handler of
// its answer and a class name.
class LectureGetHttp {
 public:
  LectureGetHttp() = default;
  ~LectureGetHttp();
  LectureGetHttp(const LectureGetHttp&) = delete;
  LectureGetHttp& operator=(const LectureGetHttp&) = delete;

  // Starts the GET (nothing when one runs or its answer waits).
  void lancer(const std::string& url, const std::string& parametres,
              const std::string& gestionnaire, const std::string& classe);
  // A GET runs, or its answer waits for the main thread.
  bool occupe() const { return en_cours_.load(std::memory_order_acquire) || pret(); }
  bool pret() const { return pret_.load(std::memory_order_acquire); }
  // Main thread: the ready answer (a byte-order mark removed, converted from UTF-8 when it
  // had one) handed to its handler by name. Nothing when none is ready.
  void traiter();
  void attendre();
  // Waits for the worker and drops an answer not handed over yet (the competition closes).
  void oublier();
  // The duration of the last GET ("850ms", "2s").
  std::string duree() const;

 private:
  std::atomic<bool> en_cours_{false}, pret_{false};
  mutable std::mutex verrou_;
  std::string url_, parametres_, gestionnaire_, classe_, reponse_, duree_;
  std::thread travailleur_;
  ClientHttpPartage client_;
};
LectureGetHttp& lecture_get_http();

// Unreadable answers in a row before their results are deleted on the service.
inline constexpr int ESSAIS_REPONSE_ILLISIBLE = 3;
// The unreadable answers met in a row (0 after a readable one).
int reponses_illisibles();
void raz_reponses_illisibles();

// Asks the service for the results typed on the web (the GET worker, handler
// "traiter_data_result_get_serveur").
void demander_resultats_brivo();
// The handler of that request: only on the main computer of a network, not while the
// competition closes.
void traiter_data_result_get_serveur(const std::string& reponse, const std::string& action);
// Applies the payload (bouts, passwords, substitutes) and asks the deletion of the results
// up to the header's number.
void appliquer_resultats_brivo(const std::string& entete, const std::string& reponse,
                               const std::string& action);
// Asks the service to delete its results up to the number at the start of the header
// (nothing for 0 or none).
void supprimer_resultats_brivo(const std::string& id_web, const std::string& entete);
// The passwords of the payload's `passwd` list; false when an error stopped the list.
bool maj_passwd(Alo* payload);
// The substitutes of the payload's `remplace` list; false when an error stopped the list.
bool maj_remplace(Alo* payload);
// One line of the results journal: "yyyy-mm-dd hh:nn:ss;code;state;message;match" (the
// match printed with its competitors' names); with montrer, also the console line
// "Reception of results: " + message. A failure to write is ignored.
void journal_resultats_brivo(bool montrer, const std::string& code, Alo* match,
                             const std::string& message);

}  // namespace valdore
