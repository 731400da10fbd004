// The stand-in web service as a test uses it: a settings folder of the test's own (the
// service's address and the digest key), the stand-in started with the digest of the test's
// password, the run's web services installed, and the publication fields typed as the
// operator would type them. A fixture adds it beside its competition: demarrer() in its
// SetUp once the competition is open, arreter() in its TearDown before the competition goes.
#pragma once

#include "build_paths.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "support/config_folder.h"
#include "support/stand_in_server.h"
#include "web/publication_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace valdore::essai {

class ServiceWebEssai {
 protected:
  static constexpr const char* CLE = "@A@A@A@A@A@A@A@A@A@A@";

  void demarrer() {
    reglages_.activer();
    Reglages::utilisateur().ecrire("Web/cle_digest", CLE);
    digest_ = digest_mot_de_passe("secret", CLE);
    setenv("VALDORE_STANDIN_DIGEST", digest_.c_str(), 1);
    serveur_ = std::make_unique<ServeurEssai>(std::string(VALDORE_TEST_DATA_DIR) +
                                              "/web/data/web_service_stand_in.py");
    ASSERT_TRUE(serveur_->pret());
    Reglages::utilisateur().ecrire("Web/adresse_service", serveur_->adresse());
    installer_services_publication_web();
    EtatConnexionWeb& e = connexion_web().etat();
    e.organisation = "Cercle #1";
    e.evenement = "open";
    e.competition = "epee";
    e.mot_de_passe = "secret";
  }
  void arreter() {
    ServicesPublicationWeb& s = services_publication_web();
    connexion_web().attendre();
    if (connexion_web().etat().connecte) connexion_web().couper_connexion();
    for (FileEnvoiHttp* f : {&s.file(), &s.file_matchs()}) {
      f->attendre();
      f->vider();
    }
    s.get().attendre();
    s.get().traiter_resultat_get();
    s.rapports().attendre();
    s.verification_version().attendre();
    connexion_web().journal_http().prendre();
    connexion_web().journal_brivo().prendre();
    serveur_.reset();
    reglages_.retablir();
  }

  // A queue's pump run until every waiting request has gone.
  static void vider(FileEnvoiHttp& f) {
    for (int i = 0; i < 200 && (f.nombre() > 0 || f.occupe()); ++i) {
      f.pomper();
      f.attendre();
    }
    f.pomper();
  }
  // What the stand-in answers at a path of its own.
  std::string lire(const std::string& chemin) { return http_get(serveur_->adresse(chemin)).corps; }

  ConfigurationEssai reglages_;
  std::string digest_;
  std::unique_ptr<ServeurEssai> serveur_;
};

}  // namespace valdore::essai
