// An auxiliary station and a main computer on loopback, each with its own endpoint and real
// sockets, the datagrams passing a hop that this test owns and that loses one in ten each
// way; the auxiliary is stopped in the middle of a pool round and started again from its
// recovery file.
#include "lang/objects.h"
#include "network/endpoint.h"
#include "network/network_fixture.h"
#include "network/result_documents.h"
#include "network/result_intake.h"
#include "network/result_sender.h"
#include "network/results_fixture.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "platform/qt/qt_udp.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace valdore {
namespace {

using essai::document_bout;

// The hop: what comes from the auxiliary goes to the main computer and back, one datagram in
// ten lost.
struct Relais {
  QUdpSocket s;
  // Both directions share the one count vus, dropped datagrams included: the 10th, 20th and 30th
  // to arrive are lost, whichever way they were going.
  int port_principal = 0, port_auxiliaire = 0, vus = 0;
  Relais() {
    // Port 0 lets the system choose a free port; port() gives it afterwards to the auxiliaries,
    // which take it for the main computer's.
    s.bind(QHostAddress::LocalHost, 0);
    QObject::connect(&s, &QUdpSocket::readyRead, &s, [this] {
      // One readyRead can stand for several waiting datagrams, so the loop empties the socket
      // before it returns.
      while (s.hasPendingDatagrams()) {
        QByteArray b(static_cast<int>(s.pendingDatagramSize()), '\0');
        QHostAddress de;
        quint16 p = 0;
        s.readDatagram(b.data(), b.size(), &de, &p);
        if (++vus % 10 == 0) continue;
        // The source port alone gives the direction, so port_principal must be set before the
        // first datagram passes, and port_auxiliaire must follow the auxiliary when it restarts on
        // another port.
        const int vers = p == port_principal ? port_auxiliaire : port_principal;
        s.writeDatagram(b, QHostAddress::LocalHost, static_cast<quint16>(vers));
      }
    });
  }
  int port() const { return s.localPort(); }
};

struct Auxiliaire {
  PointReseau point;
  EnvoiResultats envoi;
  // The functions set here capture this, so an Auxiliaire must stay where it was built; the test
  // holds each one through a unique_ptr.
  Auxiliaire(int premier_port, int port_relais) {
    point.premier_port = premier_port;
    point.ouvrir_port_udp();
    envoi.avec_thread = false;
    envoi.mode_udp = true;
    envoi.ip_principal = "127.0.0.1";
    envoi.port_principal = port_relais;
    envoi.ip_locale = [] { return std::string("127.0.0.1"); };
    envoi.port_local = [this] { return point.port(); };
    envoi.envoyer_udp = [this](const std::string& a, int p, const std::string& t) {
      point.envoyer_udp(a, p, t);
    };
    point.gestionnaires["|maintoaux-finmatch-ak|"] =
        [this](const std::string&, int, const std::string& t) { envoi.traiter_accuse(t); };
  }
};

TEST(ResultatsBoucleLocale, APoolRoundReachesTheMainComputerOnceThroughLossAndARestart) {
  essai::GardeServices garde;
  installer_pilote_udp_qt();
  essai::DossierTemporaire dossier;
  const std::string recuperation = dossier.chemin() + "/matchs_sans_ak-compe1.txt";
  Relais relais;
  PointReseau principal;
  principal.premier_port = essai::ports_essai() + 10;
  ASSERT_GT(principal.ouvrir_port_udp(), 0);
  relais.port_principal = principal.port();
  ReceptionResultats reception;
  reception.id_reseau = [] { return std::string("compe1"); };
  reception.maintenant_ms = [] { return horloge().millisecondes(); };
  std::map<std::string, int> appliques;
  // The key is pool, then the two places, such as "2:1-4". A bout delivered again writes the same
  // key, so the map's keys are the set of bouts that arrived.
  reception.appliquer = [&](const std::string&, Alo* e, int) {
    appliques[get_prop_texte(e, StrToSym("poultab")) + ":" + get_prop_texte(e, StrToSym("place1")) +
              "-" + get_prop_texte(e, StrToSym("place2"))] = 1;
    return 1;
  };
  reception.envoyer_udp = [&](const std::string& a, int p, const std::string& t) {
    principal.envoyer_udp(a, p, t);
  };
  principal.resultats_auxiliaires = [&](const std::string& t, const std::string& a, int p) {
    reception.traiter_no_resu(t, a, p);
  };

  std::set<std::string> attendus;
  // Six fencers make 15 bouts a pool. The loser's score a % 5 stays under the winner's 5, and a =
  // 5 gives 0.
  auto poule = [&](EnvoiResultats& e, int n) {
    for (int a = 1; a <= 6; ++a)
      for (int b = a + 1; b <= 6; ++b) {
        e.envoyer_resultat(document_bout(n, a, b, a % 5));
        attendus.insert(std::to_string(n) + ":" + std::to_string(a) + "-" + std::to_string(b));
      }
  };
  // The condition never holds, so each wait lasts its full 20: the first lets results reach the
  // intake, the second lets the echoes come back. Only then is what still waits sent again, and
  // the loop ends early once nothing does.
  auto tourner = [&](EnvoiResultats& e, int tours) {
    for (int i = 0; i < tours && e.nb_non_acquittes() > 0; ++i) {
      essai::attendre([] { return false; }, 20);
      reception.traiter_flot();
      essai::attendre([] { return false; }, 20);
      e.renvoyer_termines();
    }
  };
  {
    // The inner block destroys this auxiliary and its endpoint before the second one is built, so
    // the recovery file is all that passes between them.
    auto aux = std::make_unique<Auxiliaire>(essai::ports_essai() + 12, relais.port());
    relais.port_auxiliaire = aux->point.port();
    poule(aux->envoi, 1);
    poule(aux->envoi, 2);
    tourner(aux->envoi, 2);
    // Stopped: what still waits is in the recovery file.
    ASSERT_TRUE(aux->envoi.sauver_recuperation(recuperation, "2026-01-01 10:00:00"));
  }
  auto aux = std::make_unique<Auxiliaire>(essai::ports_essai() + 14, relais.port());
  relais.port_auxiliaire = aux->point.port();
  std::string quand;
  // The recovered documents go straight into the register, without a first sending;
  // renvoyer_termines in tourner sends them.
  for (std::string& d :
       EnvoiResultats::documents_recuperes(lire_fichier(recuperation).value_or(""), true, quand))
    aux->envoi.termines_sans_ak.push_back(d);
  poule(aux->envoi, 3);
  tourner(aux->envoi, 300);
  EXPECT_EQ(aux->envoi.nb_non_acquittes(), 0u);
  std::set<std::string> vus;
  for (auto& [k, v] : appliques) vus.insert(k);
  EXPECT_EQ(vus, attendus);
  // Three pools of 15 bouts make 45 first sendings, so a count above 45 shows that echoes or
  // repeated sendings also crossed the hop.
  EXPECT_GT(relais.vus, 45);
}

}  // namespace
}  // namespace valdore
