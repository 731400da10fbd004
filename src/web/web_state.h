// The competition's state on the web service and the exchanges around it: the GET worker of
// web publishing (one GET at a time, its answer handed to a named handler on the main
// thread), the state request ("set_etat_compe.php": being prepared, running or empty, and the
// current page), the title and dates agreed at connection time ("set_titre_compe_web.php")
// with the question of taking the web identifier as the network identifier, and the
// addresses of the service's pages that the publication window opens in the browser.
//
// Security: every query value is percent-encoded; the state and title requests change the
// service's data and carry the password digest (masked in every text shown); the pages
// opened in the browser carry no credential.
//
// Failure handling: a state request that did not reach the service is not taken as sent: the
// next call (the main timer's 2 s phase) sends it again, so the service does not keep a stale
// state until the competition changes once more.
//
// Threads: the GET worker writes its answer and the handler's names under a lock and then
// publishes its end with a release store; the main thread reads them once it has seen the end
// (acquire). The running flag is set by the main thread before the worker starts.
#pragma once

#include "web/http_helpers.h"
#include "web/web_connection.h"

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
  // The duration of the last GET ("850ms", "2s").
  std::string duree_texte() const;
  ClientHttpPartage& client() { return client_; }
  void attendre();

 private:
  std::atomic<Etat> etat_{Etat::libre};
  mutable std::mutex verrou_;
  std::string gestionnaire_, classe_, reponse_, duree_;
  std::thread travailleur_;
  ClientHttpPartage client_;
};

// The state and page the web service shows for the open competition.
struct EtatCompeWeb {
  std::string etat, page;
};
EtatCompeWeb calculer_etat_compe();
// The page of a table among the web-file entries (Fichier_web): the "fichier" of the first
// entry whose "depuis" has the table's series and whose sizes frame the table's size.
std::string fichier_web_du_tableau(Alo* entrees, Alo* nom_tableau);

// The language of the service's pages: "fr" when the program's main language is French,
// else "en".
std::string code_langue_web();

class EtatWeb {
 public:
  EtatWeb(ConnexionWeb& connexion, RequeteGetHttp& get);

  // The query of the state request for a state (every value encoded, the digest included).
  std::string requete_etat(const EtatCompeWeb& e);
  // Sends the state when HTML publication is on, it changed since the last one the service
  // received, and the GET worker is free.
  void publier_etat_compe();
  // The last state query the service received (empty when none).
  const std::string& derniere_requete() const { return derniere_; }

  // The addresses the publication window's buttons open.
  std::string adresse_matchs(const std::string& langue);
  std::string adresse_fichiers(const std::string& langue);
  std::string adresse_statistiques(const std::string& langue);
  std::string adresse_application(bool assistant);

  // After an accepted connection on a main or standalone computer with a web identifier:
  // the network identifier, then the title and dates agreed with the service and posted.
  // The answer object of the connection (borrowed). True when the competition changed.
  bool accorder_competition(Alo* reponse);

 private:
  bool proposer_id_reseau();
  bool accorder_titre_dates(Alo* reponse, std::string& titre);
  void poster_titre(const std::string& titre);

  ConnexionWeb& connexion_;
  RequeteGetHttp& get_;
  std::string derniere_, en_vol_;
};

}  // namespace valdore
