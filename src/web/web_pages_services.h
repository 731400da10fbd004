// The web services of the HTML page writers: the list and ranking pages, the simple page, and
// the pool and table pages that the pools and tables (below this library) ask through the web
// seam. Publishing itself is added by the publication services (web/publication_services.h).
#pragma once

#include "services/web_services.h"

namespace valdore {

class ServicesWebPages : public ServicesWeb {
 public:
  bool pages_html_disponibles() const override { return true; }
  bool liste_html(bool ecrire, const std::string& chemin, char marque, std::string& texte,
                  bool avec_statut, bool membres_equipe, bool web, int mode_couleur,
                  const std::string& h4, const std::string& h3, Alo* champs, Alo* entites,
                  Alo* classe) override;
  bool liste_en_html(Alo* classe, const std::string& chemin, bool web, std::string& titre,
                     std::string& texte) override;
  bool classement_general_en_html(const std::string& chemin, int premier_rang, bool web,
                                  std::string& titre, std::string& texte) override;
  bool entete_html(bool ecrire, const std::string& chemin, const std::string& h1,
                   std::string& texte, bool web, const std::vector<std::string>& lignes,
                   const std::string& h3) override;
  bool poules_en_html(bool ecrire, const std::string& chemin, int tour, std::string& titre,
                      std::string& texte, bool faire, bool web) override;
  Alo* tableau_en_html(bool ecrire, const std::string& chemin, const std::vector<Alo*>& debuts,
                       std::string& texte, bool web, bool arbitres,
                       const std::vector<Alo*>& fins) override;
  // The setting "Web/adresse_service" of the user's settings.
  std::string adresse_service_web() override;
};

// The page writers are the base of the run's web services: start-up installs them with the
// publication (installer_services_publication_web of web/publication_services.h).

}  // namespace valdore
