// The manager and the piste display on one computer: the manager's endpoint and apparatus link
// as start-up installs them, a pool fenced on piste 1 from a scripted apparatus on loopback,
// and a real `lumora` process named as the piste's display (with a listener of the test
// beside it). Every copy the manager sends to the piste's displays reaches the program, and
// after each one the program's own screen is the screen of the piste state that the copies
// give: names, scores, cards and priority follow each report of the apparatus, then the next
// bout comes with NEXT, then the logo on the command of a scripted display selector.
#include "base/texts.h"
#include "network/frames_fixture.h"
#include "piste_display/lumora_process.h"
#include "piste_display/piste_state.h"
#include "platform/os.h"

#include <QUdpSocket>
#include <gtest/gtest.h>

#include <string>

namespace valdore {
namespace {

class ManagerVersLumora : public essai::PisteParTrames {
 protected:
  void SetUp() override {
    PisteParTrames::SetUp();
    lumora_.demarrer();
    lumora_.liberer_ports();
    ASSERT_TRUE(copies_.bind(QHostAddress::LocalHost, 0));
    put_prop(pistes_[0],
             new Chaine("127.0.0.1:" + std::to_string(lumora_.port()) +
                        "+127.0.0.1:" + std::to_string(copies_.localPort())),
             StrToSym("IpSortie"));
  }
  void TearDown() override {
    PisteParTrames::TearDown();
    // The competition's texts go with it: the programs' windows of this folder start without.
    table_principale().vider();
  }

  // The copies the manager sent to the piste's displays so far, taken into the test's own
  // piste state; the last one.
  std::string lire_copies() {
    std::string derniere;
    essai::attendre([&] { return copies_.hasPendingDatagrams(); }, 1500);
    while (copies_.hasPendingDatagrams()) {
      QByteArray b(int(copies_.pendingDatagramSize()), 0);
      copies_.readDatagram(b.data(), b.size());
      derniere = b.toStdString();
      intake_.traiter_message_cyrano(derniere);
    }
    return derniere;
  }
  double ecran_suit() {
    lire_copies();
    return lumora_.attendre_ecran(etat_, false,
                                  [](int ms) { essai::attendre([] { return false; }, ms); });
  }

  essai::ProgrammeLumora lumora_;
  QUdpSocket copies_;
  EtatPiste etat_;
  ReglagesPiste reglages_;
  IntakePiste intake_{etat_, reglages_, ActionsIntake{}};
};

TEST_F(ManagerVersLumora, TheDisplayFollowsTheBoutsOfItsPiste) {
  inscrits_en_poules(8, 1);
  const std::string disp = next("1");
  ASSERT_FALSE(disp.empty());
  TrameCyrano bout;
  ASSERT_TRUE(lire_trame(disp, bout));
  EXPECT_LT(ecran_suit(), 0.005) << "the bout called";
  EXPECT_EQ(etat_.piste, "1");
  EXPECT_FALSE(etat_.droite.nom.empty());
  EXPECT_FALSE(etat_.gauche.nom.empty());
  const std::string droite = etat_.droite.nom, gauche = etat_.gauche.nom;

  // A touch on the right, priority to the left, a yellow card on the right.
  TrameCyrano t;
  ASSERT_TRUE(lire_trame(info(disp, 1, 0, "F", "U", "U", "L"), t));
  t.droite.jaune = "1";
  t.g.chrono = "02:31";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  EXPECT_LT(ecran_suit(), 0.005) << "a touch, a card and priority";
  EXPECT_EQ(etat_.droite.score, "1");
  EXPECT_EQ(etat_.droite.carton_jaune, "1");
  EXPECT_EQ(etat_.priorite, "L");
  // Touches on both sides and a red card on the left.
  ASSERT_TRUE(lire_trame(info(disp, 3, 2, "F", "U", "U", "R"), t));
  t.gauche.rouge = "1";
  t.g.chrono = "01:12";
  envoyer_info(composer_info_appareil(t, cyrano_v11()));
  EXPECT_LT(ecran_suit(), 0.005) << "the score moving";
  EXPECT_EQ(etat_.droite.score, "3");
  EXPECT_EQ(etat_.gauche.score, "2");
  EXPECT_EQ(etat_.gauche.carton_rouge, "1");
  EXPECT_EQ(etat_.priorite, "R");

  // The bout ends and is recorded; NEXT brings the piste's next bout to the display.
  EXPECT_FALSE(tirer(disp, 5).empty());
  const std::string disp2 = next("1");
  ASSERT_FALSE(disp2.empty());
  EXPECT_NE(disp2, disp);
  EXPECT_LT(ecran_suit(), 0.005) << "the next bout";
  EXPECT_TRUE(etat_.droite.nom != droite || etat_.gauche.nom != gauche);
  // The next bout is called at 0-0, never under the scores of the bout before.
  EXPECT_EQ(etat_.droite.score, "0");
  EXPECT_EQ(etat_.gauche.score, "0");
  // Its first report.
  envoyer_info(info(disp2, 0, 0, "F"));
  EXPECT_LT(ecran_suit(), 0.005) << "the next bout's first report";
  EXPECT_EQ(etat_.droite.score, "0");
  EXPECT_EQ(etat_.gauche.score, "0");

  // The selector's logo command.
  EXPECT_EQ(lumora_.demander("display_O", 3000), "|VLD1|" + nom_ordinateur().substr(0, 15) + "|" +
                                                     std::to_string(lumora_.port()) +
                                                     "|Lumora|Ok_display_O|");
  EXPECT_LT(lumora_.attendre_ecran(etat_, true), 0.005) << "logo";
}

}  // namespace
}  // namespace valdore
