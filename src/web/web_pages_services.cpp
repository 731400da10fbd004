/*
 * Adapts the HTML page writers, which are free functions, to the virtual methods of ServicesWeb,
 * so that code below this library can ask for pages without depending on the writers. The methods
 * keep no state: they pass their arguments on and return the writer's result, except entete_html,
 * which turns a returned text into a success flag.
 */
#include "web/web_pages_services.h"

#include "services/web_requests.h"
#include "web/list_pages.h"
#include "web/pool_web_pages.h"
#include "web/table_web_pages.h"
#include "web/xhtml_pages.h"

namespace valdore {

bool ServicesWebPages::liste_html(bool ecrire, const std::string& chemin, char marque,
                                  std::string& texte, bool avec_statut, bool membres_equipe,
                                  bool web, int mode_couleur, const std::string& h4,
                                  const std::string& h3, Alo* champs, Alo* entites, Alo* classe) {
  // The valdore:: prefix is essential here and in the methods below: without it the name would
  // find the method itself, and the call would recurse without end.
  return valdore::liste_html(ecrire, chemin, marque, texte, avec_statut, membres_equipe, web,
                             mode_couleur, h4, h3, champs, entites, classe);
}

bool ServicesWebPages::liste_en_html(Alo* classe, const std::string& chemin, bool web,
                                     std::string& titre, std::string& texte) {
  return valdore::liste_en_html(classe, chemin, web, titre, texte);
}

bool ServicesWebPages::classement_general_en_html(const std::string& chemin, int premier_rang,
                                                  bool web, std::string& titre,
                                                  std::string& texte) {
  return valdore::classement_general_en_html(chemin, premier_rang, web, titre, texte);
}

bool ServicesWebPages::entete_html(bool ecrire, const std::string& chemin, const std::string& h1,
                                   std::string& texte, bool web,
                                   const std::vector<std::string>& lignes, const std::string& h3) {
  // This writer returns its text instead of filling a parameter, and takes web before the lines.
  // An empty text is therefore the only sign of failure, and it replaces whatever texte held.
  texte = valdore::entete_html(ecrire, chemin, h1, web, lignes, h3);
  return !texte.empty();
}

bool ServicesWebPages::poules_en_html(bool ecrire, const std::string& chemin, int tour,
                                      std::string& titre, std::string& texte, bool faire,
                                      bool web) {
  return valdore::poules_en_html(ecrire, chemin, tour, titre, texte, faire, web);
}

Alo* ServicesWebPages::tableau_en_html(bool ecrire, const std::string& chemin,
                                       const std::vector<Alo*>& debuts, std::string& texte,
                                       bool web, bool arbitres, const std::vector<Alo*>& fins) {
  // The writer's object is returned as it is, null included, not reduced to a success flag as in
  // the other page methods.
  return valdore::tableau_en_html(ecrire, chemin, debuts, texte, web, arbitres, fins);
}

std::string ServicesWebPages::adresse_service_web() { return hote_service_web(); }

}  // namespace valdore
