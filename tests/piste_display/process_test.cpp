// The piste display program as it runs: `lumora` started offscreen, fed over loopback UDP
// by a scripted scoring apparatus and a scripted display selector, from a folder laid out
// as on a piste computer (flags, photos, logo, the chosen language). After each frame its
// screen (written to a picture after every painting) must be the screen of that frame:
// names, scores, cards and priority follow the frames, then the next bout, then the logo on
// the selector's command, which the program acknowledges.
#include "display_support/display_strings.h"
#include "frames.h"
#include "piste_display/piste_state.h"
#include "platform/os.h"
#include "screen_render.h"
#include "support/temp_folder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace valdore {
namespace {

using essai::Bout;
using essai::trame;

class LumoraEnMarche : public ::testing::Test {
 protected:
  void SetUp() override {
    essai::installer_lecteur_images_essai();
    // Every free port of the program's range but one is held here, so the program takes
    // that one.
    for (int p = 50100; p <= 50120; ++p) {
      auto s = std::make_unique<QUdpSocket>();
      if (!s->bind(QHostAddress::AnyIPv4, p, QUdpSocket::DontShareAddress)) continue;
      if (port_ == 0)
        port_ = p;
      else
        bouchons_.push_back(std::move(s));
    }
    ASSERT_NE(port_, 0) << "no free port in 50100..50120";
    ASSERT_TRUE(selecteur_.bind(QHostAddress::LocalHost, 0));
    // The program installed in a folder of its own, as on a piste computer: its language
    // chosen, the flags, the photos and the logo in place.
    namespace fs = std::filesystem;
    const fs::path base = dossier_.chemin(), prog = base / "Lumora";
    fs::create_directories(prog / "Ressources2" / "Textes");
    fs::create_directories(base / "Ressources1" / "Drapeaux");
    fs::create_directories(base / "Ressources1" / "Photos");
    fs::copy_file(VALDORE_PROGRAMME_LUMORA, prog / "lumora");
    const std::string d = essai::donnees_piste();
    fs::copy_file(d + "logo.bmp", prog / "Ressources2" / "logo.bmp");
    for (const char* f : {"FRA_dp.bmp", "ITA_dp.bmp"})
      fs::copy_file(d + f, base / "Ressources1" / "Drapeaux" / f);
    for (const char* f : {"12.jpg", "profil.jpg"})
      fs::copy_file(d + f, base / "Ressources1" / "Photos" / f);
    const std::string textes = (prog / "Ressources2" / "Textes" / "textes_eng.txt").string();
    std::ofstream(textes, std::ios::binary)
        << "#textes_valdore=English/en\r\n#justequitter=quit\r\n";
    std::ofstream((base / "Ressources1" / "langLumora.opt").string(), std::ios::binary)
        << textes << "\r\n";
    reglages_.dossier_drapeaux = (base / "Ressources1" / "Drapeaux").string() + "/";
    reglages_.dossier_photos = (base / "Ressources1" / "Photos").string() + "/";
    reglages_.fichier_logo = (prog / "Ressources2" / "logo.bmp").string();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUMORA_ECRAN_PNG", QString::fromStdString(png_));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    programme_.setProcessEnvironment(env);
    programme_.start(QString::fromStdString((prog / "lumora").string()), {});
    ASSERT_TRUE(programme_.waitForStarted(10000));
    // The program answers the selector once it listens.
    std::string reponse;
    for (int i = 0; i < 100 && reponse.empty(); ++i) reponse = demander("DemandeAppliLancee", 100);
    ASSERT_NE(reponse.find("|Lumora|AppliLancee|&symbole=&piste=&compe="), std::string::npos)
        << reponse;
    EXPECT_NE(reponse.find("|" + std::to_string(port_) + "|Lumora|"), std::string::npos);
    EXPECT_NE(reponse.find("&mode=display_C&visible=1&"), std::string::npos);
  }
  void TearDown() override {
    programme_.kill();
    programme_.waitForFinished(5000);
  }

  // Sends a selector command and returns the unscrambled answer (empty when none came).
  std::string demander(const std::string& commande, int attente_ms) {
    const std::string m = coder_VLD1_2("|VLD1|essai|" + std::to_string(selecteur_.localPort()) +
                                       "|ValdoreSwitch|" + commande + "|");
    selecteur_.writeDatagram(m.data(), qint64(m.size()), QHostAddress::LocalHost, quint16(port_));
    if (!selecteur_.waitForReadyRead(attente_ms)) return "";
    QByteArray b(int(selecteur_.pendingDatagramSize()), 0);
    selecteur_.readDatagram(b.data(), b.size());
    return decoder_VLD1_2(b.toStdString());
  }

  void appareil(const std::string& t) {
    QUdpSocket s;
    s.writeDatagram(t.data(), qint64(t.size()), QHostAddress::LocalHost, quint16(port_));
    intake_.traiter_message_cyrano(t);
  }

  // Waits until the program's screen is the expected one (or 10 s have passed).
  double attendre_ecran(bool logo = false) {
    double ecart = 1;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
      QImage i(QString::fromStdString(png_));
      if (!i.isNull()) {
        i = i.convertToFormat(QImage::Format_RGB32);
        ReglagesPiste r = reglages_;
        if (logo) r.mode_affichage = "O";
        ecart = essai::part_differente(i, essai::rendre_ecran(etat_, r, i.width(), i.height()));
        if (ecart < 0.005) return ecart;
      }
      QThread::msleep(100);
    }
    return ecart;
  }

  essai::DossierTemporaire dossier_;
  const std::string png_ = dossier_ / "ecran.png";
  int port_ = 0;
  std::vector<std::unique_ptr<QUdpSocket>> bouchons_;
  QUdpSocket selecteur_;
  QProcess programme_;
  EtatPiste etat_;
  ReglagesPiste reglages_;
  IntakePiste intake_{etat_, reglages_, ActionsIntake{}};
};

TEST_F(LumoraEnMarche, TheScreenFollowsTheFramesThenShowsTheLogo) {
  bouchons_.clear();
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
                                             std::to_string(port_) + "|Lumora|Ok_display_O|");
  EXPECT_LT(attendre_ecran(true), 0.005) << "logo";
}

}  // namespace
}  // namespace valdore
