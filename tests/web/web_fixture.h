// The set-up of the publishing tests: the page writers' competition, a settings folder of the
// test's own (the service's address and the digest key), the stand-in web service started
// with the digest of the test's password, and the publication fields typed as the operator
// would type them. Publishing is switched on in the competition.
#pragma once

#include "base/console.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "page_fixture.h"
#include "platform/settings.h"
#include "support/config_folder.h"
#include "support/stand_in_server.h"
#include "ui/dialog_window.h"
#include "web/publication_services.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {

class PublicationEssai : public PagesEssai {
 protected:
  static constexpr const char* CLE = "@A@A@A@A@A@A@A@A@A@A@";

  void SetUp() override {
    PagesEssai::SetUp();
    reglages_.activer();
    Reglages::utilisateur().ecrire("Web/cle_digest", CLE);
    digest_ = digest_mot_de_passe("secret", CLE);
    setenv("VALDORE_STANDIN_DIGEST", digest_.c_str(), 1);
    serveur_ = std::make_unique<ServeurEssai>(std::string(VALDORE_TEST_DATA_DIR) +
                                              "/web/data/web_service_stand_in.py");
    ASSERT_TRUE(serveur_->pret());
    Reglages::utilisateur().ecrire("Web/adresse_service", serveur_->adresse());
    installer_services_publication_web();
    EtatConnexionWeb& e = connexion().etat();
    e.organisation = "Cercle #1";
    e.evenement = "open";
    e.competition = "epee";
    e.mot_de_passe = "secret";
    put_prop(competition_courante(), sym_vrai(), StrToSym("HTTPhtmlEnvoi"));
  }
  void TearDown() override {
    connexion().attendre();
    if (connexion().etat().connecte) connexion().couper_connexion();
    services().file().attendre();
    services().file().vider();
    connexion().journal_http().prendre();
    connexion().journal_brivo().prendre();
    serveur_.reset();
    reglages_.retablir();
    PagesEssai::TearDown();
  }

  ServicesPublicationWeb& services() { return services_publication_web(); }
  ConnexionWeb& connexion() { return connexion_web(); }
  void attendre_reponse() {
    connexion().attendre();
    ASSERT_TRUE(connexion().etat().reponse_prete);
    connexion().traiter_reponse_hello();
  }
  // Connects and answers yes to the confirmation.
  void connecter_et_confirmer() {
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    connexion().connecter();
    attendre_reponse();
  }
  // The timer's pump run until every queued page has gone.
  void vider_file() {
    FileEnvoiHttp& f = services().file();
    for (int i = 0; i < 200 && (f.nombre() > 0 || f.occupe()); ++i) {
      f.pomper();
      f.attendre();
    }
    f.pomper();
  }
  std::string page(const std::string& nom) {
    return http_get(serveur_->adresse("/page?file=" + encoder_url(nom))).corps;
  }
  std::vector<std::string> console_texte() { return prendre_console_attente(); }

  ConfigurationEssai reglages_;
  std::string digest_;
  std::unique_ptr<ServeurEssai> serveur_;
};

}  // namespace valdore::essai
