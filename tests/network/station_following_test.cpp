// Stations that follow a main computer, on real sockets: a main computer's endpoint and an
// auxiliary's endpoint on loopback, told apart by their ports, load every class through the
// data service with datagrams lost by a hop the test owns; the discovery answers a scripted
// display selector (a UDP peer of the test) and the offers of main computers are collected.
#include "base/scrambler.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "network/data_client.h"
#include "network/data_service.h"
#include "network/discovery.h"
#include "network/endpoint.h"
#include "network/network_fixture.h"
#include "network/network_services.h"
#include "network/station_messages.h"
#include "platform/qt/qt_udp.h"
#include "support/service_guard.h"

#include <gtest/gtest.h>

#include <random>

namespace valdore {
namespace {

using essai::attendre;
using essai::PairUdp;

// The payload the main computer serves for a class: one large class (several packets) and
// small ones.
std::string charge_de(const std::string& classe) {
  // The text depends on the class name alone, so the receiving side can rebuild it and compare.
  // The size is a floor, tested before each entry is added: "tireur" stops at the first entry that
  // reaches 50000 characters, a name of 5 letters at the first that reaches 205, and the closing
  // brackets come on top.
  const size_t n = classe == "tireur" ? 50000 : 200 + classe.size();
  std::string t = "{[" + classe + " (";
  for (size_t i = 0; t.size() < n; ++i)
    t += "{[cle " + std::to_string(i) + "] [nom \"" + classe + "\"]} ";
  return t + ")]} ";
}

// Both stations live in one process. The fixture owns the two endpoints, while the service and the
// client that talk through them are built inside charger for each load.
class DeuxPostes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver goes in before a port is opened, and TearDown runs the other way: both endpoints
    // are closed while the driver is still installed.
    installer_pilote_udp_qt();
    principal_.premier_port = essai::ports_essai() + 4;
    auxiliaire_.premier_port = essai::ports_essai() + 6;
    // A fatal failure here skips the test body, but TearDown still runs, so fermer is also called
    // on an endpoint that did not open.
    ASSERT_GT(principal_.ouvrir_port_udp(), 0);
    ASSERT_GT(auxiliaire_.ouvrir_port_udp(), 0);
    ASSERT_NE(principal_.port(), auxiliaire_.port());
  }
  void TearDown() override {
    principal_.fermer();
    auxiliaire_.fermer();
    installer_pilote_udp(nullptr);
  }

  // Loads every class at the loss rate; the number of classes applied whole.
  int charger(double perte, int& datagrammes_perdus) {
    // Counts only the classes whose text arrived identical, while appliquees_ counts every
    // application. The two are equal when nothing was cut or altered.
    int entieres = 0;
    // The seed is fixed and both directions draw from this one generator, so the sequence of draws
    // repeats from run to run, but which datagram meets a losing draw depends on the order of
    // sends.
    std::mt19937 hasard(11);
    std::bernoulli_distribution perdu(perte);
    // Wraps an endpoint's send in a function that may drop the datagram. The endpoint's address is
    // copied into pp, so the sender does not lean on the parameter p once this call has returned.
    // The generator, the rate and the counter are held by reference, so a sender must not outlive
    // charger.
    auto par_le_saut = [&](PointReseau& p) {
      return [&, pp = &p](const std::string& a, int port, const std::string& t) {
        if (perdu(hasard)) {
          ++datagrammes_perdus;
          return;
        }
        pp->envoyer_udp(a, port, t);
      };
    };
    ServiceDonnees service;
    service.classes_servies = catalogue_classes();
    service.port_propre = [this] { return principal_.port(); };
    service.id_reseau = [] { return std::string("cip01"); };
    service.approuver = [](const std::string&, int) { return true; };
    service.envoyer = par_le_saut(principal_);
    service.source = [](const DemandeDonnees& d) {
      return ReponseDonnees{charge_de(d.classe), "|date=3", ""};
    };
    service.delai_s = 1;
    // A request is only memorised when it arrives. It is answered later, by servir_demandes_udp in
    // the waiting loop below.
    principal_.gestionnaires["|data_request|"] = [&](const std::string& a, int p,
                                                     const std::string& t) {
      service.memoriser_data_request(a, p, t);
    };
    principal_.gestionnaires["|data_ack|"] = [&](const std::string& a, int p,
                                                 const std::string& t) {
      service.recevoir_accuse_paquet(a, p, t);
    };
    ClientDonnees client;
    // The client sends through the hop too, so what it asks and acknowledges can be lost as well
    // as the packets of the service.
    client.envoyer = par_le_saut(auxiliaire_);
    client.port_propre = [this] { return auxiliaire_.port(); };
    client.id_reseau = [] { return std::string("cip01"); };
    client.adresse_principal = "127.0.0.1";
    client.port_principal = principal_.port();
    client.delai_s = 1;
    client.appliquer = [&](const std::string& c, const std::string& t) {
      ++appliquees_;
      // The comparison adds 1 for an identical text and 0 otherwise.
      entieres += t == charge_de(c);
    };
    client.init_les_classes_a_mettre_a_jour();
    auxiliaire_.gestionnaires["|data_result|"] = [&](const std::string& a, int p,
                                                     const std::string& t) {
      client.traiter_data_result_udp(a, p, t);
    };
    QElapsedTimer h;
    h.start();
    // Zero makes the first pass ask at once. Later requests are spaced from the end of the
    // previous one: asked at 130 ms, the next is due from 230 ms, with no burst to catch up after
    // a slow pass.
    int64_t suivant = 0;
    // The condition does the work as well as the test: each evaluation serves the memorised
    // requests, asks again when due, then tells whether the load is complete.
    attendre(
        [&] {
          service.servir_demandes_udp();
          if (h.elapsed() >= suivant) {
            client.client_demande_maj();
            suivant = h.elapsed() + 100;
          }
          return client.chargement_complet();
        },
        60000);
    // The result of the wait is not used, so completion is checked here. The check is not fatal,
    // which lets the handlers below be cleared even after a timeout.
    EXPECT_TRUE(client.chargement_complet()) << "letters " << client.lettres();
    // The handlers refer to service and client, locals of this call, while the endpoints live on
    // in the fixture. Left in place, they would dangle at the next datagram.
    principal_.gestionnaires.clear();
    auxiliaire_.gestionnaires.clear();
    return entieres;
  }

  PointReseau principal_, auxiliaire_;
  // Runs on over the whole test, whereas charger returns the count of one call. A second call in
  // the same test would break the equality the tests check.
  int appliquees_ = 0;
  essai::GardeServices garde_;
};

TEST_F(DeuxPostes, TheAuxiliaryLoadsEveryClassFromTheMainComputer) {
  int perdus = 0;
  // appliquees_ is taken by reference and compared after charger has run, so its final value is
  // read although it stands in the same expression.
  EXPECT_EQ(charger(0.0, perdus), appliquees_) << "each class applied whole";
  // Without this floor, a load that applied nothing would pass the equality above as 0 == 0.
  EXPECT_GE(appliquees_, 12) << "every class that the load waits for";
  EXPECT_EQ(perdus, 0);
}

TEST_F(DeuxPostes, TheLoadCompletesWhenTheHopLosesFivePercent) {
  int perdus = 0;
  EXPECT_EQ(charger(0.05, perdus), appliquees_) << "nothing missing in what was applied";
  EXPECT_GE(appliquees_, 12);
  // Guards the test itself: with no loss it would only repeat the previous one.
  EXPECT_GT(perdus, 0) << "the hop did lose datagrams";
}

// ---------------------------------------------------------------------------------------
// Discovery

class DecouverteEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context is shared by the whole process, so it is copied before the wiring below can
    // change it.
    sauve_ = contexte_station();
    installer_pilote_udp_qt();
    point_.premier_port = essai::ports_essai() + 12;
    ASSERT_GT(point_.ouvrir_port_udp(), 0);
    brancher_point_reseau(point_);
    station_ = std::make_unique<ServicesReseauStation>(point_);
    station_->brancher_donnees();
    // Set after the station is wired, so that these recording hooks are the ones in force during
    // the test.
    contexte_station().minimiser = [this] { ++minimise_; };
    contexte_station().page = [this](const std::string& a) {
      pages_.push_back(a);
      return true;
    };
  }
  void TearDown() override {
    point_.fermer();
    installer_pilote_udp(nullptr);
    // The hooks hold this fixture's address, so they must leave the shared context before the
    // fixture is destroyed.
    contexte_station() = sauve_;
    fixer_modes_application(false, false, false);
    raz_etat_poste();
  }
  // The selector's request and the station's answer in clear (empty when none comes).
  std::string demander(const std::string& commande, int ms = 1500) {
    // The message carries the selector's own port, which is where the answer is awaited. An empty
    // result means that nothing came within the delay.
    selecteur_.envoyer(point_.port(),
                       coder_VLD1("|VLD1|selecteur|" + std::to_string(selecteur_.port()) +
                                  "|ValdoreSwitch|" + commande + "|"));
    const std::string r = selecteur_.attendre_texte("|VLD1|", ms);
    return r.empty() ? r : decoder_VLD1(r);
  }

  ContexteStation sauve_;
  PointReseau point_;
  // Built on point_ and declared after it, so it is destroyed first.
  std::unique_ptr<ServicesReseauStation> station_;
  PairUdp selecteur_;
  int minimise_ = 0;
  std::vector<std::string> pages_;
  essai::GardeServices garde_;
};

TEST_F(DecouverteEssai, ADisplayStationAnswersTheSelectorAndObeysItsRemoteControl) {
  // An unbound selector would hear nothing, and the silence expected next would then prove
  // nothing.
  ASSERT_TRUE(selecteur_.lie);
  EXPECT_EQ(demander("DemandeAppliLancee", 300), "")
      << "a manager that is no display station stays silent";
  fixer_modes_application(true, false, false);
  // The bar separates the fields of a message, so the code comes back as "salle-2" in the answer.
  station_->decouverte().fixer_code_session("salle|2");
  const std::string r = demander("DemandeAppliLancee");
  EXPECT_NE(r.find("|AppliLancee|&symbole=salle-2&compe_ouverte=0&visible=1&"), std::string::npos)
      << r;
  // The equals sign matters: "&compe_ouverte=0" is present and must not match.
  EXPECT_EQ(r.find("&compe="), std::string::npos)
      << "no competition arguments without a competition";
  EXPECT_NE(demander("Minimize").find("|OkMinimize|"), std::string::npos);
  EXPECT_EQ(minimise_, 1);
  EXPECT_NE(demander("SetPage_12").find("|Ok_SetPage_12|"), std::string::npos);
  EXPECT_EQ(pages_, std::vector<std::string>{"12"});
}

TEST_F(DecouverteEssai, OffersOfTheCurrentRequestAreListedNewestFirst) {
  Decouverte& d = station_->decouverte();
  std::vector<std::string> diffuses;
  // Captures the broadcasts as port and clear text instead of sending them.
  d.diffuser = [&](int port, const std::string& t) {
    diffuses.push_back(std::to_string(port) + " " + t);
  };
  d.demander_competitions();
  ASSERT_EQ(diffuses.size(), 9u);
  EXPECT_NE(diffuses[0].find("50100 |VLD1|"), std::string::npos);
  EXPECT_NE(diffuses[8].find("|DemandeCompetition|&numero=1&|"), std::string::npos);
  // Builds an offer already parsed, handed straight to traiter without a socket. Only the computer
  // and the arguments vary.
  auto offre = [](const std::string& ordi, const std::string& args) {
    MessageStation m;
    m.ordinateur = ordi;
    m.port = 50100;
    m.application = "Valdore";
    m.commande = "OkCompetition";
    m.arguments = args;
    return m;
  };
  // The request above had number 1, so A and B match it and C, with 0, does not. B also shows that
  // an offer without date or arme is accepted.
  d.traiter(offre("A", "&compe=ab12&date=2026-12-28&arme=epee&titre=Open&numero=1&"), "10.0.0.5");
  d.traiter(offre("B", "&compe=cd34&titre=Cup&numero=1&"), "10.0.0.6");
  d.traiter(offre("C", "&compe=old&numero=0&"), "10.0.0.7");
  d.traiter(offre("D", "&compe=../../etc&numero=1&"), "10.0.0.8");
  ASSERT_EQ(longueur(d.offres()), 2)
      << "an old request's answer and an unsafe identifier are refused";
  EXPECT_EQ(AloToTexte(get_prop(car(d.offres()), StrToSym("ordinateur"))), "B");
  EXPECT_EQ(AloToTexte(get_prop(cadr(d.offres()), StrToSym("id_reseau"))), "ab12");
  EXPECT_EQ(get_prop_entier(car(d.offres()), StrToSym("port")), 50100);
  // The address is the one given to traiter, the port comes from the message, and the arguments
  // are shown with bars in place of their separators.
  EXPECT_EQ(d.lignes()[0], "B 10.0.0.6:50100 |compe=cd34|titre=Cup|numero=1|");
  d.demander_competitions();
  EXPECT_EQ(d.offres(), nullptr) << "a new request empties the list";
}

}  // namespace
}  // namespace valdore
