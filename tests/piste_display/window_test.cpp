// The main window of the piste display: the display modes and the alternate screens, the
// selector's commands and replies, and the senders it takes datagrams from.
#include "display_support/display_strings.h"
#include "frames.h"
#include "piste_display/piste_display_window.h"
#include "piste_display/selector_replies.h"
#include "platform/clock.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// Takes the place of the window for the selector's messages: the actions record what was asked and
// change the settings, so that a later request for the state reports the effect of an earlier
// command. The actions hold a pointer to this object, so it must not be copied or moved.
struct Selecteur {
  EtatPiste e;
  ReglagesPiste r;
  std::vector<std::string> envois, modes;
  int cachages = 0;
  bool diapo = false;
  ActionsSelecteur a;
  Selecteur() {
    r.port_udp = 50101;
    // Recorded as "address:port text", so that one comparison checks both where a reply goes and
    // what it says.
    a.envoyer = [this](const std::string& ad, int p, const std::string& t) {
      envois.push_back(ad + ":" + std::to_string(p) + " " + t);
    };
    // Stores the mode as well as recording it; otherwise the next DemandeAppliLancee would still
    // report the old one.
    a.changer_mode = [this](const std::string& m) { modes.push_back(m), r.mode_affichage = m; };
    a.cacher_outils = [this] { ++cachages; };
    a.minimiser = [this] { r.minimise = true; };
    a.restaurer = [this] { r.minimise = false; };
    a.diaporama_visible = [this] { return diapo; };
    a.nom_ordinateur = [] { return std::string("PISTE3"); };
  }
  // Wraps a command in a coded selector message and returns the last reply, or an empty string
  // when none was sent. The port in the message is the one the reply goes to, at the sender's
  // address.
  std::string envoyer(const std::string& commande, const std::string& port = "50181") {
    envois.clear();
    traiter_message_selecteur(
        coder_VLD1_2("|VLD1|SWITCH|" + port + "|ValdoreSwitch|" + commande + "|"), "10.0.0.9", e, r,
        a);
    return envois.empty() ? "" : envois.back();
  }
};

TEST(Selecteur, CommandsAndReplies) {
  Selecteur s;
  s.e.piste = "3";
  s.e.compe = "EPEE";
  s.r.code_session = "AB";
  EXPECT_EQ(s.envoyer("DemandeAppliLancee"),
            "10.0.0.9:50181 |VLD1|PISTE3|50101|Lumora|AppliLancee|&symbole=AB&piste=Piste "
            "3&compe=EPEE&mode_etendu="
            "Dispay mode: Classic&mode=display_C&visible=1&|");
  // The letters after "display_" are the mode and then the timer's screens: T, then C and O, of
  // which the O lands in ecrans_minuterie[1].
  EXPECT_EQ(s.envoyer("display_TCO"), "10.0.0.9:50181 |VLD1|PISTE3|50101|Lumora|Ok_display_TCO|");
  EXPECT_EQ(s.r.ecrans_minuterie[1], "O");
  EXPECT_EQ(s.cachages, 1);
  EXPECT_NE(s.envoyer("DemandeAppliLancee")
                .find("&mode_etendu=Dispay mode: Alternate(Timer) Classic/Logo&mode=display_T&"),
            std::string::npos);
  s.envoyer("display_TC");
  EXPECT_EQ(s.r.ecrans_minuterie[1], "O") << "two letters: the screens stay";
  // A mode E asked by the selector, and a command with no letter, get no reply and change no mode:
  // the list below holds just the two T.
  EXPECT_EQ(s.envoyer("display_E"), "");
  EXPECT_EQ(s.envoyer("display_"), "");
  EXPECT_EQ(s.modes, (std::vector<std::string>{"T", "T"}));
  EXPECT_EQ(s.envoyer("Minimize"), "10.0.0.9:50181 |VLD1|PISTE3|50101|Lumora|OkMinimize|");
  EXPECT_NE(s.envoyer("DemandeAppliLancee").find("&visible=0&"), std::string::npos);
  EXPECT_EQ(s.envoyer("Restore"), "10.0.0.9:50181 |VLD1|PISTE3|50101|Lumora|OkRestore|");
  EXPECT_NE(s.envoyer("DemandeAppliLancee").find("&visible=1&"), std::string::npos);
  // A running slideshow is reported in place of the display mode, which is still T here.
  s.diapo = true;
  EXPECT_NE(s.envoyer("DemandeAppliLancee").find("&mode_etendu=Photos&mode=photos&"),
            std::string::npos);
  EXPECT_EQ(s.envoyer("DemandeAppliLancee", "x1"), "") << "a port that is not a number";
  EXPECT_EQ(s.envoyer("Autre"), "");
}

// The whole window on a manual clock, without the toolkit. The clock is declared before the window
// and so outlives it.
struct Fenetre : ::testing::Test {
  essai::DossierTemporaire d;
  HorlogeManuelle h;
  TFicheEcranPiste f;
  void SetUp() override {
    installer_horloge(&h);
    f.Initialiser(d / "programme");
  }
  void TearDown() override { installer_horloge(nullptr); }
  void recevoir(const std::string& adresse, const std::string& t) {
    f.recevoir(DatagrammeUdp{adresse, 5000, t});
  }
};

TEST_F(Fenetre, ModesLogoAndTimerScreens) {
  f.ChangerMode("E");
  f.ChangerMode("O");
  // Going from one logo mode (E) to another (O) keeps C, the mode to return to, and does not
  // replace it with E.
  EXPECT_EQ(f.reglages.mode_avant_logo, "C") << "the mode before the first logo";
  f.ChangerMode("L");
  EXPECT_EQ(f.reglages.ecran_courant, "L");
  EXPECT_TRUE(f.mode_grands_noms());
  f.ChangerMode("T");
  EXPECT_EQ(f.reglages.ecran_courant, "C");
  // The classic screen lasts 20 s: nothing changes at 19 s, and one second more brings the logo,
  // which gives way after 8 s.
  h.avancer(19000);
  f.ChangerEcranAlterne();
  EXPECT_EQ(f.reglages.ecran_courant, "C");
  h.avancer(1000);
  f.ChangerEcranAlterne();
  EXPECT_EQ(f.reglages.ecran_courant, "L");
  h.avancer(8000);
  f.ChangerEcranAlterne();
  EXPECT_EQ(f.reglages.ecran_courant, "C");
  // A temporary logo lasts until the next painting of a frame.
  f.ChangerMode("C");
  recevoir("10.0.0.2", "|EFP1.1|LOGO|");
  EXPECT_EQ(f.reglages.mode_affichage, "E");
  // The frame ends the temporary logo, gives back the mode C and is itself taken in, as the
  // fencer's name shows.
  recevoir("10.0.0.2", essai::trame(essai::Bout{}));
  EXPECT_EQ(f.reglages.mode_affichage, "C");
  EXPECT_EQ(f.etat.droite.nom, "DUPONT Jean");
}

// With a list of senders set up, the display takes datagrams from those senders only; with
// none (the default) it takes every sender's.
TEST_F(Fenetre, SendersAllowList) {
  recevoir("10.0.0.7", "|EFP1.1|LOGO|");
  EXPECT_EQ(f.reglages.mode_affichage, "E");
  f.ChangerMode("C");
  f.reglages.expediteurs_autorises = {"10.0.0.2"};
  // Neither the logo nor the frame of a sender outside the list has an effect: the mode stays C
  // and the name stays empty.
  recevoir("10.0.0.7", "|EFP1.1|LOGO|");
  recevoir("10.0.0.7", essai::trame(essai::Bout{}));
  EXPECT_EQ(f.reglages.mode_affichage, "C");
  EXPECT_EQ(f.etat.droite.nom, "");
  recevoir("10.0.0.2", essai::trame(essai::Bout{}));
  EXPECT_EQ(f.etat.droite.nom, "DUPONT Jean");
  // A datagram of 8193 bytes, from a sender on the list, does not add to the error count.
  recevoir("10.0.0.2", std::string(8193, 'x'));
  EXPECT_EQ(f.etat.compteur_erreurs, 0);
}

TEST_F(Fenetre, RejectedFramesShowInTheErrorLabel) {
  // The same frame is accepted in the tests above, where this setting is left at its default; with
  // it on, the frame is refused and counted.
  f.reglages.verifier_messages = true;
  recevoir("10.0.0.2", essai::trame(essai::Bout{}));
  EXPECT_EQ(f.LabelErrors.legende(), "ERRORS: 1");
}

}  // namespace
}  // namespace valdore
