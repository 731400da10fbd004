// What a piste sends of its state: the piste screen's field and command messages over its
// serial line (only the changed fields, the full refresh, pass-through commands, nothing
// while the port is closed), and the INFO message to the piste display programs with the
// separators inside names replaced.
#include "platform/qt/qt_serial_port.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste_fixture.h"
#include "referees_pistes/piste_screen.h"
#include "services/apparatus_link.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>
#include <filesystem>

namespace valdore {
namespace {

Symbole* s(const char* n) { return StrToSym(n); }

const std::string SOH = "\x01", STX = "\x02", EOT = "\x04", DLE = "\x10", DC3 = "\x13", DC4 = "\x14";

class LiaisonUdp : public LiaisonAppareils {
 public:
  void envoyer_udp(const std::string& a, int port, const std::string& t) override {
    envois.push_back(a + ":" + std::to_string(port) + " " + t);
  }
  std::vector<std::string> envois;
};

bool attendre(const std::function<bool()>& condition, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

class EcranPiste : public essai::PistesEssai {
 protected:
  void SetUp() override {
    PistesEssai::SetUp();
    installer_pilote_serie_qt();
    installer_liaison_appareils(&liaison_);
  }
  void TearDown() override {
    installer_liaison_appareils(nullptr);
    installer_pilote_serie(nullptr);
    PistesEssai::TearDown();
  }
  LiaisonUdp liaison_;
};

TEST_F(EcranPiste, MessagesOfTheScreenFields) {
  EXPECT_EQ(message_champ_ecran(14, "3"), SOH + DC3 + "A " + STX + DLE + "00143" + EOT);
  EXPECT_EQ(message_chrono_ecran("9:58"), SOH + DC3 + "R F$" + STX + DLE + "0006    9:58    " + EOT);
  EXPECT_EQ(message_chrono_ecran("09:58"), SOH + DC3 + "R F$" + STX + DLE + "0006   09:58    " + EOT);
  FichePiste f(pistes_[0]);
  auto champ = [&](const std::string& nom) {
    for (const auto& [n, m] : messages_ecran(f))
      if (n == nom) return m.substr(10, m.size() - 11);  // the value between the number and EOT
    return std::string("?");
  };
  f.rouge_d = "3";
  EXPECT_EQ(champ("champ14"), "3");
  EXPECT_EQ(champ("champ15"), "\xF1");
  f.rouge_d = "1";
  EXPECT_EQ(champ("champ14"), "\xF1");
  EXPECT_EQ(champ("champ15"), " ");
  // Priority on the right: field 8 blanked before field 9 gets its P.
  f.priorite = "1";
  std::vector<std::string> ordre;
  for (const auto& [n, m] : messages_ecran(f))
    if (n == "champ8" || n == "champ9") ordre.push_back(n + "=" + m.substr(10, 1));
  EXPECT_EQ(ordre, (std::vector<std::string>{"champ8= ", "champ9=P"}));
}

TEST_F(EcranPiste, TheScreenLineGetsTheChangedFieldsAndEchoesItsPassThroughCommands) {
  const essai::DossierTemporaire d;
  QProcess socat;
  const std::string piste = d.chemin() + "/ecran", ecran = d.chemin() + "/tv";
  socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + piste),
                        QString::fromStdString("pty,raw,echo=0,link=" + ecran)});
  ASSERT_TRUE(socat.waitForStarted(5000));
  ASSERT_TRUE(attendre([&] { return std::filesystem::exists(piste) && std::filesystem::exists(ecran); }));
  const int fd = ::open(ecran.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  auto lire = [&](size_t au_moins) {
    std::string r;
    attendre([&] {
      char b[512];
      const ssize_t k = ::read(fd, b, sizeof b);
      if (k > 0) r.append(b, static_cast<size_t>(k));
      return r.size() >= au_moins;
    }, 2000);
    return r;
  };
  FichePiste& f = *fiche_de_piste(pistes_[0]);
  // The port closed: nothing sent, the mirror untouched.
  envoyer_changements_ecran(f);
  EXPECT_TRUE(f.miroir_ecran.empty());
  f.port_ecran.reglages.port = piste;
  brancher_port_ecran(f);
  ASSERT_TRUE(f.port_ecran.ouvrir()) << f.port_ecran.derniere_erreur();
  rafraichir_ecran_piste(f);
  std::string tout;
  for (const auto& [n, m] : messages_ecran(f)) tout += m;
  EXPECT_EQ(lire(tout.size()), tout);
  // A touch: only the score field and the lamp go out.
  f.score_droite = 1;
  f.lampe_verte = "1";
  envoyer_changements_ecran(f);
  EXPECT_EQ(lire(1), message_commande_ecran("G11") + message_champ_ecran(5, " 1"));
  // The screen asks a refresh, and sends an advertising command back through the piste.
  const std::string tv = SOH + DC4 + "TV" + EOT, pub = SOH + DC4 + "QPUB1" + EOT;
  ASSERT_EQ(::write(fd, (tv + pub).data(), tv.size() + pub.size()), static_cast<ssize_t>(tv.size() + pub.size()));
  std::string tout2;
  for (const auto& [n, m] : messages_ecran(f)) tout2 += m;
  EXPECT_EQ(lire(tout2.size() + pub.size()), tout2 + pub);
  f.port_ecran.fermer();
  ::close(fd);
  socat.kill();
  socat.waitForFinished(5000);
}

TEST_F(EcranPiste, TheInfoMessageKeepsItsFieldsWhateverTheNamesHold) {
  FichePiste& f = *fiche_de_piste(pistes_[0]);
  Alo* e = pistes_[0];
  put_prop(e, new Chaine("P|1%"), s("piste"));
  put_prop(e, new Chaine("DUPONT|Jean%"), s("nom1"));
  put_prop(e, new Chaine("FRA"), s("nat1"));
  put_prop(e, new Chaine("SMITH"), s("nom2"));
  put_prop(e, new Chaine("GB|R"), s("nat2"));
  put_prop(e, IntToEnt(3), s("score1"));
  put_prop(e, IntToEnt(2), s("score2"));
  put_prop(e, new Chaine("10.0.0.9:50200+10.0.0.10:0"), s("IpSortie"));
  envoyer_etat_afficheurs(f);
  ASSERT_EQ(liaison_.envois.size(), 1u);  // the item with port 0 is not a destination
  const std::string m = message_info_afficheurs(f);
  EXPECT_EQ(liaison_.envois[0], "10.0.0.9:50200 " + m);
  // Three blocks and the header, each block its fields.
  std::vector<std::string> blocs;
  for (size_t debut = 0, p; (p = m.find('%', debut)) != std::string::npos; debut = p + 1) blocs.push_back(m.substr(debut, p - debut));
  ASSERT_EQ(blocs.size(), 3u) << m;
  EXPECT_EQ(blocs[1], "||DUPONT Jean |FRA|3|U|0|0|0|0|0|N|");
  EXPECT_EQ(blocs[2], "||SMITH|GB R|2|U|0|0|0|0|0|N|");
  EXPECT_EQ(blocs[0].substr(0, 18), "|EFP1.1|INFO|P 1 |");
}

}  // namespace
}  // namespace valdore
