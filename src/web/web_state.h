// The competition's state on the web service and the exchanges around it: the state request
// ("set_etat_compe.php": being prepared, running or empty, and the current page), the title and
// dates agreed at connection time ("set_titre_compe_web.php") with the question of taking the web
// identifier as the network identifier, and the addresses of the service's pages that the
// publication window opens in the browser.
//
// Security: every query value is percent-encoded; the state and title requests change the
// service's data and carry the password digest (masked in every text shown); the pages
// opened in the browser carry no credential.
//
// Failure handling: a state request that did not reach the service is not taken as sent: the
// next call (the main timer's 2 s phase) sends it again, so the service does not keep a stale
// state until the competition changes once more.
//
// The state request goes through the GET worker of web/web_state_get.h.
#pragma once

#include "web/web_connection.h"
#include "web/web_state_get.h"

#include <string>

namespace valdore {

// The state and page the web service shows for the open competition.
struct EtatCompeWeb {
  std::string etat, page;
};
EtatCompeWeb calculer_etat_compe();
// The page of a table among the web-file entries (Fichier_web): the "fichier" of the first
// entry whose "depuis" has the table's series and whose sizes frame the table's size.
std::string fichier_web_du_tableau(Alo* entrees, Alo* nom_tableau);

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
