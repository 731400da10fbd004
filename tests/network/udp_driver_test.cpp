// The programs' UDP driver on real sockets: what a send refuses, and a socket that its own
// received event closes (the station closing its endpoint on a message) takes nothing more and
// can be bound again.
#include "network/network_fixture.h"
#include "platform/qt/qt_udp.h"
#include "platform/udp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace valdore {
namespace {

class PiloteUdpEssai : public ::testing::Test {
 protected:
  void SetUp() override { installer_pilote_udp_qt(); }
  void TearDown() override { installer_pilote_udp(nullptr); }
  const int port_ = essai::ports_essai() + 17;
};

TEST_F(PiloteUdpEssai, SendsRefuseWhatIsNoIPv4AddressAndAnUnboundSocket) {
  std::unique_ptr<SocketUdp> s = creer_socket_udp();
  std::string raison;
  EXPECT_FALSE(s->envoyer("127.0.0.1", port_, "x", false, raison));
  EXPECT_EQ(raison, "socket not bound");
  ASSERT_TRUE(s->lier(port_, raison)) << raison;
  essai::PairUdp pair;
  struct Cas {
    std::string adresse;
    bool accepte;
    std::string raison;
  };
  const std::vector<Cas> cas = {
      {"127.0.0.1", true, ""},
      {" 127.0.0.1 ", true, ""},
      {"::1", false, "not an IPv4 address: ::1"},
      {"", false, "bad address "},
      {"127.0.0.1; rm -rf /", false, "bad address 127.0.0.1; rm -rf /"},
      {"256.1.1.1", false, "bad address 256.1.1.1"},
  };
  for (const Cas& c : cas) {
    raison.clear();
    EXPECT_EQ(s->envoyer(c.adresse, pair.port(), c.adresse, false, raison), c.accepte) << c.adresse;
    EXPECT_EQ(raison, c.raison) << c.adresse;
  }
  EXPECT_EQ(pair.attendre_texte(" 127.0.0.1 "), " 127.0.0.1 ");
  // The port is held exclusively: a second socket of the driver is refused it, with a reason.
  std::unique_ptr<SocketUdp> autre = creer_socket_udp();
  EXPECT_FALSE(autre->lier(port_, raison));
  EXPECT_FALSE(raison.empty());
}

TEST_F(PiloteUdpEssai, ASocketClosedByItsOwnEventTakesNothingMoreAndBindsAgain) {
  std::unique_ptr<SocketUdp> s = creer_socket_udp();
  std::vector<std::string> recus;
  s->sur_datagramme = [&](const DatagrammeUdp& d) {
    recus.push_back(d.octets);
    if (d.octets == "fin") s->fermer();
  };
  std::string raison;
  ASSERT_TRUE(s->lier(port_, raison)) << raison;
  essai::PairUdp pair;
  pair.envoyer(port_, "fin");
  pair.envoyer(port_, "apres");
  ASSERT_TRUE(essai::attendre([&] { return !recus.empty(); }));
  EXPECT_FALSE(s->lie());
  essai::attendre([] { return false; }, 100);
  EXPECT_EQ(recus, std::vector<std::string>{"fin"});
  // Bound again on the same port, it receives again.
  ASSERT_TRUE(s->lier(port_, raison)) << raison;
  pair.envoyer(port_, "encore");
  ASSERT_TRUE(essai::attendre([&] { return recus.size() == 2; }));
  EXPECT_EQ(recus.back(), "encore");
}

}  // namespace
}  // namespace valdore
