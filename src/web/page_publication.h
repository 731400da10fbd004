// The publication of the competition's HTML pages on the web service: one upload request per
// page (to "storeFileValdoreV5.php", through the page queue), the published-pages list kept in
// the competition ("listeFichiersWeb", kept by web/published_pages.h), the uploads of the
// navigation menu and of the redirect page, and the
// three operations that publish pages as a whole: everything at once, the competitors and
// formula (and a round's exempted fencers) when missing, and the formula after a change.
//
// The page writers of the shell (competitors, formula, general ranking) are reached through
// hooks that start-up sets (`CrochetsPublication`); the pools and tables writers directly.
//
// Promises: nothing is queued while HTML publication is off; a page with an empty content
// is not sent (the log says so); the request carries the password digest, never the password.
#pragma once

#include "lang/values.h"
#include "web/request_queues.h"
#include "web/web_connection.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// What the shell publishes (start-up fills them; unset ones do nothing).
struct CrochetsPublication {
  std::function<void(bool avec_formule)> publier_competiteurs;
  std::function<bool()> publier_formule;
  std::function<bool()> publier_clas_gene;
  // The web files folder of the competition (empty when none).
  std::function<std::string()> repertoire_web;
};
CrochetsPublication& crochets_publication();

class PublicationPages {
 public:
  PublicationPages(ConnexionWeb& connexion, FileEnvoiHttp& file);

  // The fields of the upload of one page.
  std::vector<std::string> champs_fichier(const std::string& fichier, const std::string& contenu);
  void publier_fichier_http(const std::string& fichier, const std::string& contenu);
  // Every path's file read and published under its last part.
  void publier_chemins(const std::vector<std::string>& chemins);

  // The published-pages list (web/published_pages.h) forgotten, in the competition too
  // unless this station sends its results to a main computer (the competition marked
  // changed when it lost its list).
  void oublier_pages_publiees();
  // The navigation menu for the connection's organisation, event and competition.
  std::string menu_html();
  // Uploads the menu ("menu.html") while HTML publication is on; raises nothing.
  void publier_menu_html();
  // Uploads the redirect page ("index.php") when the connection allows pages.
  void publier_index_redirection();

  void publier_tout_html();
  void publier_tireurs_si_besoin();
  void republier_formule_si_publiee();

  // Switches HTML publication on, as the window's menu item does.
  std::function<void()> activer_html;

 private:
  ConnexionWeb& connexion_;
  FileEnvoiHttp& file_;
};

}  // namespace valdore
