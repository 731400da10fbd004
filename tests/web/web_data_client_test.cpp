// A station that opened its competition from the web service asks the service for the
// competition's data class by class: the request goes to the stand-in web service through
// the web layer's GET worker, and the answer, handed over as the main timer does, is applied
// to the station's competition by its data client.
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "network/network_services.h"
#include "platform/http.h"
#include "ui/dialog_window.h"
#include "web/data_records.h"
#include "web/web_data_client.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace valdore {
namespace {

class ClientWebDonnees : public essai::PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    if (HasFatalFailure()) return;
    // The station opened the competition from the web service; start-up's wiring of the
    // program's data client.
    fixer_competition_ouverte(true);
    fixer_ouvert_internet(true);
    station().brancher_donnees();
    ASSERT_TRUE(station().init_classes_udp(true));
    oublier_charset_web();
    // The character set asked at the first request.
    dialogues_.ajouter_reponse(repondre_champs({" UTF-8 "}));
  }
  void TearDown() override {
    oublier_charset_web();
    services().get().oublier();
    fixer_ouvert_internet(false);
    PublicationEssai::TearDown();
  }
  ServicesReseauStation& station() { return services_station_programme(); }
  ClientDonnees& client() { return station().client_donnees(); }
  void servir(const std::string& classe, const std::string& reponse) {
    SessionHttp s;
    s.post_corps(serveur_->adresse("/brivo_set_data?classe=" + classe), reponse, "text/plain");
  }
  // One request of the class, its end handed over as the main timer does it.
  void demander(const std::string& classe) {
    client().client_demande_maj_exe(classe, {}, true);
    ASSERT_TRUE(client().requete_en_cours());
    ASSERT_TRUE(services().requete_en_cours());
    services().get().attendre();
    ASSERT_TRUE(services().resultat_get_en_attente());
    services().traiter_resultat_get(false);
  }
  std::string demandes() { return http_get(serveur_->adresse("/brivo_data_requests")).corps; }
  Alo* nation_de_cle(int cle) {
    TFicheEntites* t = fiche_table(sym("nation"));
    const int l = t ? t->ligne_index_cle(cle) : -1;
    return l > 0 ? t->entite(l) : nullptr;
  }
};

TEST_F(ClientWebDonnees, TheServicesAnswerToAClassRequestIsAppliedToTheStation) {
  // A UTF-8 answer with its header: the nation arrives in this program's code page.
  servir("nation", "|encoding=UTF-8|{[nation ({[cle 901] [nom \"\xC3\x89LAN\"] [date_OED 77]})]}");
  demander("nation");
  EXPECT_FALSE(client().requete_en_cours()) << "the class's request ended with the answer";
  Alo* n = nation_de_cle(901);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(get_prop_texte(n, sym("nom")), "\xC9LAN");
  EXPECT_EQ(client().tampon_classe("nation"), 77);
  // The request carried the class, its number and the competition's web identifier.
  const std::string q = demandes();
  EXPECT_NE(q.find("classe=nation&no=1&quoi=ins&date=0"), std::string::npos) << q;
  EXPECT_NE(q.find("IdCompe=" + encoder_url(id_compe_web())), std::string::npos) << q;
  EXPECT_EQ(q.rfind("encoding=UTF-8&", 0), 0u) << q;
}

TEST_F(ClientWebDonnees, TheCharacterSetIsAskedAgainUntilOneIsTyped) {
  dialogues_.effacer();
  dialogues_.ajouter_reponse(ReponseDialogue::annuler());
  servir("nation", "{[nation ({[cle 904] [nom \"DELTA\"] [date_OED 5]})]}");
  demander("nation");
  // Cancelled: the request went with no character set, and the dialog comes back.
  dialogues_.ajouter_reponse(repondre_champs({"iso-8859-1"}));
  demander("nation");
  demander("nation");
  EXPECT_EQ(dialogues_.reponses_en_attente(), 0u);
  std::vector<std::string> l;
  const std::string q = demandes();
  for (size_t a = 0; a < q.size();) {
    const size_t b = std::min(q.find('\n', a), q.size());
    l.push_back(q.substr(a, b - a));
    a = b + 1;
  }
  ASSERT_EQ(l.size(), 3u) << q;
  EXPECT_EQ(l[0].rfind("encoding=&", 0), 0u) << l[0];
  EXPECT_EQ(l[1].rfind("encoding=iso-8859-1&", 0), 0u) << l[1];
  EXPECT_EQ(l[2].rfind("encoding=iso-8859-1&", 0), 0u) << l[2];
}

TEST_F(ClientWebDonnees, AFailedAnswerEndsTheRequestAndChangesNothing) {
  const int avant = nb_entites(sym("nation"));
  demander("nation");  // the stand-in has no data for it: "false|no data"
  EXPECT_FALSE(client().requete_en_cours());
  EXPECT_EQ(nb_entites(sym("nation")), avant);
  // The next request of the class goes out again, numbered on.
  servir("nation", "{[nation ({[cle 902] [nom \"BRAVO\"] [date_OED 5]})]}");
  demander("nation");
  EXPECT_EQ(client().numero_requete("nation"), 2);
  EXPECT_NE(nation_de_cle(902), nullptr);
}

TEST_F(ClientWebDonnees, AStationNotOpenedFromTheWebDoesNotTakeTheAnswer) {
  servir("nation", "{[nation ({[cle 903] [nom \"CHARLIE\"] [date_OED 5]})]}");
  client().client_demande_maj_exe("nation", {}, true);
  services().get().attendre();
  // Opened otherwise meanwhile (the competition closed and opened from its files).
  fixer_ouvert_internet(false);
  services().traiter_resultat_get(false);
  EXPECT_EQ(nation_de_cle(903), nullptr);
}

}  // namespace
}  // namespace valdore
