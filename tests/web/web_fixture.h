// The set-up of the publishing tests: the page writers' competition beside the stand-in web
// service (stand_in_service.h). Publishing is switched on in the competition.
#pragma once

#include "base/console.h"
#include "build_paths.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "page_fixture.h"
#include "platform/settings.h"
#include "stand_in_service.h"
#include "support/stand_in_server.h"
#include "ui/dialog_window.h"
#include "web/publication_services.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {

class PublicationEssai : public PagesEssai, public ServiceWebEssai {
 protected:
  void SetUp() override {
    PagesEssai::SetUp();
    demarrer();
    put_prop(competition_courante(), sym_vrai(), StrToSym("HTTPhtmlEnvoi"));
  }
  void TearDown() override {
    arreter();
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
  void vider_file() { vider(services().file()); }
  std::string page(const std::string& nom) {
    return http_get(serveur_->adresse("/page?file=" + encoder_url(nom))).corps;
  }
  std::vector<std::string> console_texte() { return prendre_console_attente(); }
};

}  // namespace valdore::essai
