// The upload queues of web publishing and their worker: requests wait in order, a request
// for a page or bout still waiting takes the newer fields in its place, and the main timer's
// pump hands one request at a time to a worker thread that posts it and reads the answer.
// Two queues are made of it: the page queue and the live-match queue (its rules below).
//
// The page queue that grows to 20 waiting requests is dropped, as the service cannot keep
// up; each dropped page keeps a "to publish" mark with its newest fields, and the marked pages
// are queued again once the queue has drained (a page that does not change again, the final
// ranking, is therefore never lost). A page queued anew loses its mark. The live-match queue
// is dropped above 50 waiting records, without marks: the next change of a bout sends it again.
//
// Promises: the pump and the queue's operations run on the main thread; the busy flag is set
// by the main thread before it starts the worker and cleared by the worker in every path
// (release), the pump reads it with acquire, and nothing else clears it; the worker touches
// only the request handed to it, the message buffer and the file being sent (under a lock)
// and its busy flag. The value of a "pass" field never reaches the message buffer. Every
// upload's duration goes to the response-time statistics. The destructor waits for the
// worker.
//
// Leaves to callers: the fields of a request; the publication log (through `journal`).
#pragma once

#include "web/http_helpers.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace valdore {

// A queued HTTP request: kind 'f' (web file) or 'm' (live match), its name (the file name),
// method, address and "name=value" lines.
struct TRequeteHTTP {
  char genre = 'f';
  std::string etat = "cree";
  std::string nom;
  std::string methode = "post";
  std::string url;
  std::vector<std::string> parametres;
};

// The value of a parameter: the text after "name=" on the first line that begins with it, at
// most 1000 characters; empty when none.
std::string valeur_parametre(const std::vector<std::string>& lignes, const std::string& nom);
// Whether two requests to the same address concern the same page or bout.
bool meme_nature(const std::string& url, const std::vector<std::string>& anciens,
                 const std::vector<std::string>& nouveaux, std::string* cas_non_traite = nullptr);

// What tells the two queues apart.
struct ReglesFile {
  char genre = 'f';
  // The queue is dropped when this many requests wait.
  size_t limite = 20;
  // The waiting count is logged (at most every 4 s) above this.
  size_t seuil_message = 6;
  // The text key of the waiting count.
  const char* cle_attente = "fichiers_attente";
  // Dropped requests keep a "to publish" mark and come back once the queue has drained.
  bool marques = true;
  // The worker's name in the log and the statistics.
  const char* nom_travailleur = "ThreadEnvoiHTTPfichier";
};
// The rules of the live-match queue.
ReglesFile regles_file_matchs();

class FileEnvoiHttp {
 public:
  static constexpr size_t LIMITE_FICHIERS = 20;

  explicit FileEnvoiHttp(ReglesFile regles = ReglesFile());
  ~FileEnvoiHttp();
  FileEnvoiHttp(const FileEnvoiHttp&) = delete;
  FileEnvoiHttp& operator=(const FileEnvoiHttp&) = delete;

  // A line of the publication log, set by the owner (nothing when unset).
  std::function<void(const std::string&)> journal;
  // Whether the station is connected to the web service (nothing is sent otherwise).
  std::function<bool()> connecte;
  // A text of the language files ("fichiers_attente", "suppress"), set by the owner.
  std::function<std::string(const std::string&)> texte_cle;

  // Queues a web-file POST, or refreshes the waiting request of the same file.
  void ajouter_requete_fichier(const std::string& nom, const std::string& url,
                               const std::vector<std::string>& parametres);
  // Queues a live-match POST, or refreshes the waiting record of the same bout (or the
  // waiting purge request).
  void ajouter_requete_match(const std::string& url, const std::vector<std::string>& parametres);
  // Empties the queue and forgets the marks (the connection was cut).
  void vider();
  size_t nombre() const { return file_.size(); }
  const std::deque<TRequeteHTTP>& file() const { return file_; }
  // The pages dropped from a full queue and waiting to be queued again.
  size_t nombre_marques() const { return marques_.size(); }
  bool marque(const std::string& nom) const { return marques_.count(nom) != 0; }

  // One step of the main timer: writes out the workers' messages, drops a full queue, queues
  // the marked pages again when the queue is empty, starts the next upload when idle.
  void pomper();
  // A worker is posting a file; the name of that file.
  bool occupe() const { return occupe_.load(std::memory_order_acquire); }
  // Uploads handed to the worker since the queue was made, and those that failed.
  uint32_t envois() const { return envois_.load(std::memory_order_acquire); }
  uint32_t echecs() const { return echecs_.load(std::memory_order_acquire); }
  std::string fichier_en_cours() const;
  // Waits for the running worker (tests, closing).
  void attendre();
  // The workers' message buffer: the last 121 characters are kept beyond 200.
  void ajouter_message_threads(const std::string& texte);
  std::string prendre_messages_threads();

  // Counters of the shared and fresh clients of the file worker.
  ClientHttpPartage& client() { return client_; }

 private:
  void ajouter_requete(const std::string& nom, const std::string& url,
                       const std::vector<std::string>& parametres);
  void envoyer(TRequeteHTTP requete);
  void poster(const TRequeteHTTP& r);
  void reinserer_marques();

  ReglesFile regles_;
  std::deque<TRequeteHTTP> file_;
  std::map<std::string, TRequeteHTTP> marques_;
  std::atomic<bool> occupe_{false};
  std::atomic<uint32_t> envois_{0}, echecs_{0};
  std::thread travailleur_;
  mutable std::mutex verrou_;
  std::string messages_;
  std::string en_cours_;
  int64_t dernier_message_ms_ = -100000;
  ClientHttpPartage client_;
};

}  // namespace valdore
