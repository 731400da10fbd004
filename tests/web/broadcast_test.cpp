// The broadcast system's client against the stand-in web service: the connection dialog and
// its refusals, a channel chosen and followed (its competition opened, its model shown, a
// change of model applied without reopening, an ambiguous re-read ignored), and the remote
// control, registered with the accepted password's digest and obeyed on display stations only.
#include "base/texts.h"
#include "build_paths.h"
#include "platform/http.h"
#include "support/scripted_interaction.h"
#include "support/service_guard.h"
#include "support/stand_in_server.h"
#include "web/broadcast.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace valdore::essai {
namespace {

constexpr const char* DIGEST = "0123456789";

// The client runs unchanged here; its hooks replace the station around it. What the client asks of
// the display lands in faits_ in call order, so a test can check the sequence as well as the
// outcome.
class Diffusion : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the server is made, since a process inherits the environment as it stands when it
    // is launched.
    setenv("VALDORE_STANDIN_DIGEST", DIGEST, 1);
    serveur_ = std::make_unique<ServeurEssai>(std::string(VALDORE_TEST_DATA_DIR) +
                                              "/web/data/web_service_stand_in.py");
    // A fatal failure here leaves the hooks unset and keeps the test body from running, but
    // TearDown still runs.
    ASSERT_TRUE(serveur_->pret());
    installer_interaction(&port_);
    ClientDiffusion::Crochets& c = client_.crochets;
    c.adresse_service = [this] { return serveur_->adresse(); };
    c.empreinte = [](const std::string& m) { return m == "secret" ? DIGEST : "bad"; };
    c.nom_ordinateur = [] { return "poste 7"; };
    c.poste_affichage = [this] { return affichage_; };
    c.compe_ouverte = [this] { return ouverte_; };
    // The name is recorded before it is cleared; the other way round the entry would read "fermer
    // " with nothing after it.
    c.fermer_compe = [this] {
      faits_.push_back("fermer " + ouverte_);
      ouverte_.clear();
      return true;
    };
    // Updating ouverte_ makes compe_ouverte answer the new competition from then on, which is how
    // a later change of model can be told from a change of competition.
    c.ouvrir_compe = [this](const std::string& id) {
      faits_.push_back("ouvrir " + id);
      ouverte_ = id;
    };
    c.montrer_modele = [this](const std::string& m) { faits_.push_back("modele " + m); };
  }
  // The worker is waited for first: the hooks capture this fixture, and faits_ and ouverte_ are
  // destroyed before client_. The interaction port is then uninstalled because port_ dies with the
  // fixture.
  void TearDown() override {
    client_.attendre();
    installer_interaction(nullptr);
  }
  // The list is full of '|', '%' and '=', so it must be URL-encoded to arrive as a single query
  // value.
  void canaux(const std::string& liste) {
    http_get(serveur_->adresse("/broadcast/channels?list=" + encoder_url(liste)));
  }
  // The answer is queued before the call because the dialog consumes it while the call runs. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void connecter() {
    port_.ajouter_reponse(ReponseScriptee::champs({"Cercle #1", "secret"}));
    ASSERT_TRUE(client_.connecter_diffusion());
  }
  std::string journal() { return http_get(serveur_->adresse("/log")).corps; }

  GardeServices garde_;
  InteractionScriptee port_;
  std::unique_ptr<ServeurEssai> serveur_;
  ClientDiffusion client_;
  bool affichage_ = true;
  std::string ouverte_;
  std::vector<std::string> faits_;
};

TEST_F(Diffusion, AWrongPasswordIsToldAndAskedAgainUntilTheSystemTakesItOrTheUserCancels) {
  port_.ajouter_reponse(ReponseScriptee::champs({" Cercle #1 ", "faux"}));
  port_.ajouter_reponse(ReponseScriptee::champs({"inconnu", "secret"}));
  port_.ajouter_reponse(ReponseScriptee::champs({"nouveau", "secret"}));
  port_.ajouter_reponse(ReponseScriptee::champs({"CERCLE #1", "secret"}));
  EXPECT_TRUE(client_.connecter_diffusion());
  EXPECT_EQ(client_.systeme(), "cercle #1");
  EXPECT_EQ(client_.empreinte(), DIGEST);
  // Four dialogs and the three refusals between them: the dialogs are at indices 0, 2, 4 and 6,
  // the messages at 1, 3 and 5.
  ASSERT_EQ(port_.posees().size(), 7u);
  EXPECT_EQ(port_.texte(1), texte("badpasswd"));
  EXPECT_EQ(port_.texte(3), texte("pas_organisme"));
  EXPECT_NE(port_.texte(5).find("nouveau has no Broadcast System yet"), std::string::npos);
  // Cancelled: not connected, and nothing kept of the previous connection.
  port_.ajouter_reponse(ReponseScriptee::annuler());
  EXPECT_FALSE(client_.connecter_diffusion());
  EXPECT_FALSE(client_.connecte());
  EXPECT_EQ(client_.empreinte(), "");
}

TEST_F(Diffusion, AChannelChosenOpensItsCompetitionAndModelAndItsFollowingAppliesAChange) {
  connecter();
  canaux(
      "|%*Number=3 |%*ChannelName=Piste rouge|%*CompeId=AB12|%*ModelName=tableau_a"
      "|%*Number=4|%*ChannelName=Salle|%*CompeId=|%*ModelName=");
  // Another competition is already open, so choosing the channel has to close it before opening
  // AB12.
  ouverte_ = "ZZ99";
  // Choices count from 1, so this takes channel 3.
  port_.ajouter_reponse(ReponseScriptee::choisir(1));
  client_.SeeAChannel1Click();
  EXPECT_EQ(port_.derniere().choix,
            (std::vector<std::string>{"3 >> Piste rouge", "4 >> Salle", "QUIT DIAPOVALDORE"}));
  EXPECT_EQ(faits_, (std::vector<std::string>{"fermer ZZ99", "ouvrir AB12", "modele tableau_a"}));
  EXPECT_EQ(client_.canal_suivi(), 3);
  EXPECT_EQ(client_.compe_montree(), "AB12");
  EXPECT_FALSE(client_.lecteur_occupe());

  // The channel's model changes, its competition stays: the re-read in its worker sets the
  // change pending, the main thread shows the new model without reopening.
  faits_.clear();
  canaux("|%*Number=3|%*ChannelName=Piste rouge|%*CompeId=AB12|%*ModelName=classement");
  client_.lancer_suivi_canal();
  // Joins the worker, so that its result can be read from this thread.
  client_.attendre();
  ASSERT_TRUE(client_.changement_en_attente());
  EXPECT_TRUE(client_.lecteur_occupe());  // until the change is shown
  client_.afficher_canal();
  EXPECT_EQ(faits_, std::vector<std::string>{"modele classement"});
  EXPECT_FALSE(client_.lecteur_occupe());

  // Two channels answer the number asked: nothing is chosen, nothing changes.
  faits_.clear();
  canaux(
      "|%*Number=3|%*ChannelName=A|%*CompeId=CD34|%*ModelName=x"
      "|%*Number=3|%*ChannelName=B|%*CompeId=EF56|%*ModelName=y");
  client_.lancer_suivi_canal();
  client_.attendre();
  EXPECT_FALSE(client_.changement_en_attente());
  EXPECT_TRUE(faits_.empty());
  EXPECT_EQ(client_.canal_suivi(), 3);
}

TEST_F(Diffusion, AChannelWithoutCompetitionKeepsTheDisplay) {
  connecter();
  ouverte_ = "AB12";
  canaux("|%*Number=4|%*ChannelName=Salle|%*CompeId=|%*ModelName=");
  port_.ajouter_reponse(ReponseScriptee::choisir(1));
  client_.SeeAChannel1Click();
  EXPECT_EQ(port_.dernier_texte(), "There is no competition on this channel now");
  EXPECT_TRUE(faits_.empty());
  EXPECT_EQ(ouverte_, "AB12");
}

TEST_F(Diffusion, TheRemoteSessionIsRegisteredWithTheDigestAndItsStateRead) {
  connecter();
  // The space, '!', '*' and the byte E9 are dropped from what was typed, leaving "2L".
  port_.ajouter_reponse(ReponseScriptee::champs({"2L !*\xE9"}));
  client_.ConnectRemoteControl1Click();
  EXPECT_TRUE(client_.telecommande());
  EXPECT_EQ(client_.session(), "2L");
  EXPECT_EQ(port_.dernier_texte(), "New connection, waiting for a remote command");
  EXPECT_NE(journal().find("GET /prog/disp_connect_remote.php ok"), std::string::npos);

  // Stored under the session just registered; the fields are channel, text and visibility, and the
  // text comes back in lower case.
  http_get(serveur_->adresse("/broadcast/display?Session=2L&info=" + encoder_url("5|Tableau A|0")));
  client_.lancer_relecture_telecommande();
  client_.attendre();
  EXPECT_EQ(client_.canal_suivi(), 5);
  EXPECT_EQ(client_.texte_distant(), "tableau a");
  EXPECT_EQ(client_.visible(), '0');
}

TEST_F(Diffusion, TheRemoteControlIsNotObeyedOutsideADisplayStation) {
  connecter();
  affichage_ = false;
  client_.ConnectRemoteControl1Click();
  EXPECT_FALSE(client_.telecommande());
  // Channel 8 is waiting on the service, so a canal_suivi still at 0 shows that the order was not
  // taken up.
  http_get(serveur_->adresse("/broadcast/display?Session=1&info=" + encoder_url("8|x|0")));
  client_.lancer_relecture_telecommande();
  client_.attendre();
  EXPECT_EQ(client_.canal_suivi(), 0);
  const std::string j = journal();
  EXPECT_EQ(j.find("disp_connect_remote"), std::string::npos) << j;
  EXPECT_EQ(j.find("disp_get_display_info"), std::string::npos) << j;
}

TEST_F(Diffusion, AModelOfTheServiceIsChosenFromItsListAndShown) {
  connecter();
  port_.ajouter_reponse(ReponseScriptee::choisir(2));
  client_.Loadamodel1Click();
  EXPECT_EQ(port_.derniere().choix,
            (std::vector<std::string>{"tableau_a >> Tableau A", "classement >> Ranking"}));
  EXPECT_EQ(faits_, std::vector<std::string>{"modele classement"});
}

TEST(ReponsesDiffusion, RecordsCountOnlyWithTheirMarkersInOrder) {
  // The second record has its competition before its name and is dropped, as is the text ahead of
  // the first marker. "12x" reads as 12, and blanks around values are trimmed.
  const std::vector<CanalDiffusion> c = lire_canaux(
      "junk|%*Number=12x|%*ChannelName= A |%*CompeId=C1|%*ModelName=m"
      "|%*Number=2|%*CompeId=C2|%*ChannelName=B|%*ModelName=n"
      "|%*Number=3|%*ChannelName=C|%*CompeId=C3|%*ModelName= o ");
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].numero, 12);
  EXPECT_EQ(c[0].nom, "A");
  EXPECT_EQ(c[1].compe, "C3");
  EXPECT_EQ(c[1].modele, "o");
  // "a" has no title marker before the next name and is dropped; "c" has an empty title and still
  // counts.
  const std::vector<ModeleDiffusion> m =
      lire_modeles("|%*Name=a|%*Name=b|%*Title=Bee|%*Name=c|%*Title=");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].nom, "b");
  EXPECT_EQ(m[0].titre, "Bee");
  EXPECT_EQ(m[1].nom, "c");
  for (const char* echec : {"", "FALSE|x", "false, ERROR|no connection"})
    EXPECT_TRUE(echec_diffusion(echec)) << echec;
  EXPECT_FALSE(lire_info_affichage("no bar").lue);
  const InfoAffichage i = lire_info_affichage("7|PHOTOS");
  EXPECT_EQ(i.canal, 7);
  EXPECT_EQ(i.texte, "photos");
  EXPECT_FALSE(i.avec_visible);
  // Letters, digits, '-' and '_' are kept, then the result is cut at 20 characters: "ab-c_de" is
  // 7, so 13 of the 19 digits remain. The literal is split because a hex escape would otherwise
  // swallow the digits after it.
  EXPECT_EQ(nettoyer_session("a b-c_d/e\xE9"
                             "0123456789012345678"),
            "ab-c_de0123456789012");
}

}  // namespace
}  // namespace valdore::essai
