// The piste display program as it runs: `lumora` started offscreen, fed over loopback UDP
// by a scripted scoring apparatus and a scripted display selector, from a folder laid out
// as on a piste computer (flags, photos, logo, the chosen language). After each frame its
// screen (written to a picture after every painting) must be the screen of that frame:
// names, scores, cards and priority follow the frames, then the next bout, then the logo on
// the selector's command, which the program acknowledges.
#include "frames.h"
#include "lumora_process.h"
#include "piste_display/piste_state.h"
#include "platform/os.h"

#include <QUdpSocket>
#include <gtest/gtest.h>

#include <string>

namespace valdore {
namespace {

using essai::Bout;
using essai::trame;

class LumoraEnMarche : public ::testing::Test {
 protected:
  void SetUp() override {
    lumora_.demarrer();
    const std::string& reponse = lumora_.premiere_reponse;
    ASSERT_NE(reponse.find("|Lumora|AppliLancee|&symbole=&piste=&compe="), std::string::npos)
        << reponse;
    EXPECT_NE(reponse.find("|" + std::to_string(lumora_.port()) + "|Lumora|"), std::string::npos);
    EXPECT_NE(reponse.find("&mode=display_C&visible=1&"), std::string::npos);
  }

  std::string demander(const std::string& commande, int attente_ms) {
    return lumora_.demander(commande, attente_ms);
  }

  void appareil(const std::string& t) {
    QUdpSocket s;
    s.writeDatagram(t.data(), qint64(t.size()), QHostAddress::LocalHost, quint16(lumora_.port()));
    intake_.traiter_message_cyrano(t);
  }

  double attendre_ecran(bool logo = false) { return lumora_.attendre_ecran(etat_, logo); }

  essai::ProgrammeLumora lumora_;
  EtatPiste etat_;
  ReglagesPiste reglages_;
  IntakePiste intake_{etat_, reglages_, ActionsIntake{}};
};

TEST_F(LumoraEnMarche, TheScreenFollowsTheFramesThenShowsTheLogo) {
  lumora_.liberer_ports();
  Bout b;
  appareil(trame(b));
  EXPECT_LT(attendre_ecran(), 0.005) << "first frame";
  b.score_d = "4";
  b.rouge_g = "1";
  b.jaune_d = "0";
  b.priorite = "L";
  b.lampe_g = "0";
  b.lampe_d = "1";
  b.chrono = "1:02.00";
  appareil(trame(b));
  EXPECT_LT(attendre_ecran(), 0.005) << "touch, cards and priority";
  // The next bout on the same piste.
  Bout suivant;
  suivant.match = "3";
  suivant.id_d = "21";
  suivant.nom_d = "MARTIN Paul";
  suivant.nation_d = "BEL";
  suivant.score_d = "0";
  suivant.id_g = "22";
  suivant.nom_g = "SCHMIDT Karl";
  suivant.nation_g = "GER";
  suivant.score_g = "0";
  suivant.chrono = "3:00";
  appareil(trame(suivant));
  EXPECT_LT(attendre_ecran(), 0.005) << "next bout";
  const std::string r = demander("DemandeAppliLancee", 3000);
  EXPECT_NE(r.find("&piste=Piste 3&compe=EPEE-H&"), std::string::npos) << r;
  // The selector's logo command.
  EXPECT_EQ(demander("display_O", 3000), "|VLD1|" + nom_ordinateur().substr(0, 15) + "|" +
                                             std::to_string(lumora_.port()) +
                                             "|Lumora|Ok_display_O|");
  EXPECT_LT(attendre_ecran(true), 0.005) << "logo";
}

}  // namespace
}  // namespace valdore
