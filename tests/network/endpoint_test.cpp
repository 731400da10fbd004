// The station's UDP endpoint: the first free port, sending (scrambled station messages, the
// size limit, the outgoing relay), reading on real sockets (datagrams longer than the read
// size), dropping the station's own datagrams, routing by tag, and relaying only for this
// computer and only apparatus frames or piste-table messages.
#include "base/run_log.h"
#include "base/scrambler.h"
#include "network/endpoint.h"
#include "network/network_fixture.h"
#include "network/network_services.h"
#include "platform/os.h"
#include "platform/qt/qt_udp.h"
#include "referees_pistes/apparatus_frames.h"
#include "support/service_guard.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace valdore {
namespace {

using essai::PairUdp;
using essai::PiloteEnregistreur;

// The tests drive a PointReseau in two ways. With the recording driver, sends end up in a list and
// incoming datagrams are handed straight to recevoir, so no socket or event loop is involved; with
// the Qt driver, real loopback sockets are used and the event loop must be pumped before anything
// arrives. The driver is shared by the process and has to be installed before an endpoint opens
// its port. Each endpoint is local to its test, declared after the recorder it sends through, so
// it is destroyed first.
class PointEssai : public ::testing::Test {
 protected:
  // The recording driver holds a pointer to a recorder local to the test, already gone when this
  // runs, so it must not stay installed for the next test.
  void TearDown() override { installer_pilote_udp(nullptr); }
  // Builds a datagram as if it had come from that address and port; fields not set here, such as
  // trop_long, keep their defaults unless the test changes them.
  DatagrammeUdp de(const std::string& adresse, int port, const std::string& texte) {
    DatagrammeUdp d;
    d.adresse = adresse;
    d.port = port;
    d.octets = texte;
    return d;
  }
  essai::GardeServices garde_;
};

TEST_F(PointEssai, TakesTheFirstFreePortAndNoneWhenAllAreTaken) {
  installer_pilote_udp_qt();
  const int base = essai::ports_essai();
  QUdpSocket occupe;
  // DontShareAddress holds the base port exclusively, so the endpoint's own bind there fails and
  // it has to move on to base + 1.
  ASSERT_TRUE(
      occupe.bind(QHostAddress::AnyIPv4, static_cast<quint16>(base), QUdpSocket::DontShareAddress));
  PointReseau p;
  p.premier_port = base;
  EXPECT_EQ(p.ouvrir_port_udp(), base + 1);
  EXPECT_EQ(p.ouvrir_port_udp(), base + 1) << "a port once open is kept";

  PiloteEnregistreur r;
  // Refuses 50100 to 50109, the ten ports the endpoint tries by default, so opening gives -1.
  for (int k = 0; k < 10; ++k) r.ports_pris.push_back(50100 + k);
  installer_pilote_udp(r.pilote());
  PointReseau q;
  EXPECT_EQ(q.ouvrir_port_udp(), -1);
  // The recorder reads this list at each bind, so removing its last entry frees 50109 at once,
  // without installing the driver again.
  r.ports_pris.pop_back();
  PointReseau s;
  EXPECT_EQ(s.ouvrir_port_udp(), 50109);
}

TEST_F(PointEssai, SendsStationMessagesScrambledAndRefusesOversizedTexts) {
  PiloteEnregistreur r;
  installer_pilote_udp(r.pilote());
  PointReseau p;
  ASSERT_EQ(p.ouvrir_port_udp(), 50100);
  p.envoyer_udp("10.0.0.7", 50101, "|VLD1|poste|50100|Valdore|DemandeAppliLancee|");
  p.envoyer_udp("10.0.0.7", 50101, "|EFP1|ACK|1|c|%|");
  // Exactly 16384 bytes still goes out; the next call, one byte longer, is refused.
  p.envoyer_udp("10.0.0.7", 50101, std::string(16384, 'x'));
  p.envoyer_udp("10.0.0.7", 50101, std::string(16385, 'x'));
  p.envoyer_udp("0.0.0.0", 50101, "|EFP1|ACK|1|c|%|");
  p.envoyer_udp("", 50101, "|EFP1|ACK|1|c|%|");
  p.diffuser_udp(50102, "|VLD1|x|1|y|z|");
  ASSERT_EQ(r.envois.size(), 4u);
  EXPECT_EQ(r.envois[0].octets.substr(0, 6), "|VLD1|");
  // The tag stays readable while the rest is changed, and decoding gives back the exact text.
  EXPECT_NE(r.envois[0].octets, "|VLD1|poste|50100|Valdore|DemandeAppliLancee|");
  EXPECT_EQ(decoder_VLD1(r.envois[0].octets), "|VLD1|poste|50100|Valdore|DemandeAppliLancee|");
  EXPECT_EQ(r.envois[1].octets, "|EFP1|ACK|1|c|%|");
  EXPECT_EQ(r.envois[2].octets.size(), 16384u);
  EXPECT_TRUE(r.envois[3].diffusion);
  EXPECT_EQ(r.envois[3].adresse, "255.255.255.255");
  // Through the outgoing relay: wrapped, to this computer.
  p.port_relais_sortie = 50105;
  // The real destination travels inside the wrapper, before the first %, and the frame follows it
  // unchanged.
  p.envoyer_udp_ou_rediriger("10.0.0.7", 50101, "|EFP1|ACK|1|c|%|");
  EXPECT_EQ(r.envois.back().adresse, "127.0.0.1");
  EXPECT_EQ(r.envois.back().port, 50105);
  EXPECT_EQ(r.envois.back().octets, "|EFP1-REDIR|10.0.0.7:50101%|EFP1|ACK|1|c|%|");
}

TEST_F(PointEssai, RoutesByTagAndDropsItsOwnDatagrams) {
  PiloteEnregistreur r;
  installer_pilote_udp(r.pilote());
  PointReseau p;
  ASSERT_EQ(p.ouvrir_port_udp(), 50100);
  // All the handlers write to this one list, so comparing it at the end checks both which handler
  // ran and in what order.
  std::vector<std::string> vu;
  for (const char* t :
       {"|data_request|", "|data_ack|", "|data_result|", "|maintoaux-finmatch-ak|",
        "|quandenvoyeraprincipal|", "|voicimessagechat|", "|voicimonipcommeauxiliaire|"})
    p.gestionnaires[t] = [&vu, t](const std::string& a, int port, const std::string&) {
      vu.push_back(std::string(t) + a + ":" + std::to_string(port));
    };
  p.cyrano = [&](const std::string& t, const std::string& a) {
    vu.push_back("cyrano " + a + " " + t);
  };
  p.message_station = [&](const std::string& t, const std::string& a) {
    vu.push_back("vld1 " + a);
  };
  p.resultats_auxiliaires = [&](const std::string& t, const std::string&, int) {
    vu.push_back("aux " + t);
  };
  p.recevoir(de("10.0.0.8", 50101, "|data_ack|x"));
  p.recevoir(de("10.0.0.8", 50101, "|EFP1.1|INFO|1|c|%|"));
  p.recevoir(de("10.0.0.8", 50101, coder_VLD1("|VLD1|a|50101|b|c|")));
  p.recevoir(de("10.0.0.8", 50101, "|auxtomain|doc"));
  // Dropped because the loopback address comes with the endpoint's own port, 50100. The next
  // datagram has the same address but port 50101, and is routed.
  p.recevoir(de("127.0.0.1", 50100, "|EFP1|INFO|1|c|%|"));  // its own broadcast back
  p.recevoir(de("127.0.0.1", 50101, "|voicimessagechat|salut"));
  DatagrammeUdp long_ = de("10.0.0.8", 50101, "");
  long_.trop_long = true;
  p.recevoir(long_);
  const std::vector<std::string> attendu = {
      "|data_ack|10.0.0.8:50101", "cyrano 10.0.0.8 |EFP1.1|INFO|1|c|%|", "vld1 10.0.0.8",
      "aux |auxtomain|doc", "|voicimessagechat|127.0.0.1:50101"};
  EXPECT_EQ(vu, attendu);
  // Seven datagrams went in; without the results text and the long one, five remain. That includes
  // the endpoint's own echo, which is counted although no handler saw it.
  EXPECT_EQ(p.datagrammes_recus, 5)
      << "every routed datagram counts; the results intake and long datagrams do not";
  // A display station drops apparatus frames.
  vu.clear();
  p.poste_diaporama = [] { return true; };
  p.recevoir(de("10.0.0.8", 50101, "|EFP1|INFO|1|c|%|"));
  EXPECT_TRUE(vu.empty());
}

TEST_F(PointEssai, RelaysOnlyForThisComputerAndOnlyApparatusOrPisteTableTexts) {
  PiloteEnregistreur r;
  installer_pilote_udp(r.pilote());
  PointReseau p;
  ASSERT_EQ(p.ouvrir_port_udp(), 50100);
  const std::string trame = "|EFP1|DISP|1|c|%|a|%|b|%|";
  p.recevoir(de("10.9.9.9", 50101, "|EFP1-REDIR|10.0.0.20:50100%" + trame));
  EXPECT_TRUE(r.envois.empty()) << "a wrapper from another computer is not relayed";
  // The sender is now this computer, so what blocks these two is the text inside: an unrelated
  // tag, then a station message that is not about the piste table.
  p.recevoir(de("127.0.0.1", 50101, "|EFP1-REDIR|10.0.0.20:50100%|data_request|x"));
  p.recevoir(de("127.0.0.1", 50101, "|EFP1.1-REDIR|10.0.0.20:50100%|VLD1|a|1|b|Minimize|"));
  EXPECT_TRUE(r.envois.empty()) << "only apparatus frames and piste-table messages are relayed";
  p.recevoir(de("127.0.0.1", 50101, "|EFP1-REDIR|10.0.0.20:50100%" + trame));
  p.recevoir(
      de("127.0.0.1", 50101, "|EFP1.1-REDIR|10.0.0.21:50102%|VLD1|IPCONFIG|50101|;x:1:2:3:4:5|"));
  // The destination has no port, so nothing is sent, which is why two records are expected and not
  // three.
  p.recevoir(de("127.0.0.1", 50101, "|EFP1-REDIR|10.0.0.20%" + trame));
  ASSERT_EQ(r.envois.size(), 2u);
  EXPECT_EQ(r.envois[0].adresse + ":" + std::to_string(r.envois[0].port), "10.0.0.20:50100");
  EXPECT_EQ(r.envois[0].octets, trame);
  EXPECT_EQ(r.envois[1].port, 50102);
  // The station message was wrapped in plain text but leaves scrambled, like one sent directly.
  EXPECT_EQ(decoder_VLD1(r.envois[1].octets), "|VLD1|IPCONFIG|50101|;x:1:2:3:4:5|");
}

TEST_F(PointEssai, IncomingRedirectionSendsOtherCompetitionsFramesToTheirCopy) {
  PiloteEnregistreur r;
  installer_pilote_udp(r.pilote());
  PointReseau p;
  ASSERT_EQ(p.ouvrir_port_udp(), 50100);
  std::vector<std::string> vu;
  p.cyrano = [&](const std::string& t, const std::string&) { vu.push_back(t); };
  p.id_reseau = [] { return "cip01"; };
  p.redirection_entree_active = true;
  // The two keys differ only in case. The frame for cip02 goes to 50102, so case is ignored and
  // the first matching entry wins.
  p.redirections_entree = {{"CIP02", 50102}, {"cip02", 50103}};
  p.recevoir(de("10.0.0.8", 50101, "|EFP1|INFO|1|cip02|%|"));
  p.recevoir(de("10.0.0.8", 50101, "|EFP1|INFO|1|cip01|%|"));
  // No entry matches cip09, so the frame is handled here like the station's own cip01; that makes
  // two texts in vu and one send.
  p.recevoir(de("10.0.0.8", 50101, "|EFP1|INFO|1|cip09|%|"));
  ASSERT_EQ(r.envois.size(), 1u);
  EXPECT_EQ(r.envois[0].adresse + ":" + std::to_string(r.envois[0].port), "127.0.0.1:50102");
  EXPECT_EQ(vu.size(), 2u);
}

TEST_F(PointEssai, RealSocketsOnLoopbackWithADatagramLongerThanTheReadSize) {
  installer_pilote_udp_qt();
  PointReseau p;
  p.premier_port = essai::ports_essai() + 5;
  ASSERT_GT(p.ouvrir_port_udp(), 0);
  std::vector<std::string> vu;
  p.cyrano = [&](const std::string& t, const std::string& a) { vu.push_back(a + " " + t); };
  PairUdp pair;
  ASSERT_TRUE(pair.lie);
  pair.envoyer(p.port(), "|EFP1|INFO|1|c|" + std::string(40000, 'x') + "%|");
  pair.envoyer(p.port(), "|EFP1|NEXT|1|c|%|");
  ASSERT_TRUE(essai::attendre([&] { return !vu.empty(); }));
  // The condition never holds, so this just pumps events for 100 ms more, giving a wrongly
  // accepted long frame time to show up before the count.
  essai::attendre([] { return false; }, 100);
  ASSERT_EQ(vu.size(), 1u) << "the long datagram is dropped, never cut";
  EXPECT_EQ(vu[0], "127.0.0.1 |EFP1|NEXT|1|c|%|");
  p.envoyer_udp("127.0.0.1", pair.port(), "|EFP1|ACK|1|c|%|");
  EXPECT_EQ(pair.attendre_texte("ACK"), "|EFP1|ACK|1|c|%|");
}

TEST_F(PointEssai, DiscoveryCoversEveryPortThatTheProgramsBind) {
  PiloteEnregistreur r;
  installer_pilote_udp(r.pilote());
  PointReseau p;
  ASSERT_TRUE(diffuser_demande_applis_lancees(p, 1));
  std::vector<int> ports;
  for (const auto& e : r.envois) {
    EXPECT_TRUE(e.diffusion);
    // The argument 1 comes back as numero=1, readable only after decoding.
    EXPECT_NE(decoder_VLD1(e.octets).find("|DemandeAppliLancee|&numero=1&|"), std::string::npos);
    ports.push_back(e.port);
  }
  // Comparing ordered lists requires 21 broadcasts, one per port from 50100 to 50120, ascending
  // and without repeats.
  std::vector<int> attendus;
  for (int k = 50100; k <= 50120; ++k) attendus.push_back(k);
  EXPECT_EQ(ports, attendus) << "the copies bind up to 50109 and the piste displays up to 50120";
}

TEST_F(PointEssai, CyranoLogOfFramesSentAndReceived) {
  essai::DossierTemporaire d;
  // The log folder and trace options outlive the test, so both are saved here and put back at the
  // end.
  const std::string ancien = dossier_logs();
  fixer_dossier_logs(d.chemin());
  TracesPistes& t = traces_pistes();
  // A copy, since t refers to the live options about to be changed.
  const TracesPistes avant = t;
  t.log_cyrano = true;
  PiloteEnregistreur r;
  installer_pilote_udp(r.pilote());
  {
    PointReseau p;
    ASSERT_EQ(p.ouvrir_port_udp(), 50100);
    p.envoyer_udp_ou_rediriger("10.0.0.7", 50101, "|EFP1|ACK|1|c|%|");
    p.envoyer_udp_ou_rediriger("10.0.0.7", 50101, "|EFP1|HELLO|1|c|%|");
    p.recevoir(de("10.0.0.7", 50101, "|EFP1.1|INFO|1|c|%|"));
    // Flushed before the file is read, so the checks do not depend on when lines reach the disk.
    p.vider_trace_cyrano();
    ASSERT_FALSE(p.fichier_trace_cyrano().empty());
    // An unreadable file becomes an empty text, which then fails the header check.
    const std::string texte = lire_fichier(p.fichier_trace_cyrano()).value_or("");
    EXPECT_EQ(texte.rfind("Cyrano messages - ", 0), 0u) << texte;
    EXPECT_NE(texte.find(" TO 10.0.0.7 |EFP1|ACK|1|c|%|\r\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find(" FROM 10.0.0.7 |EFP1.1|INFO|1|c|%|\r\n"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("HELLO"), std::string::npos) << "HELLO lines only when admitted";
  }
  t = avant;
  fixer_dossier_logs(ancien);
}

// The results sender of an auxiliary station sends from its own thread: sends from worker
// threads and from the main thread, while the main thread keeps receiving, all arrive whole.
TEST_F(PointEssai, SendsFromWorkerThreadsWhileTheMainThreadReceives) {
  installer_pilote_udp_qt();
  PointReseau p;
  p.premier_port = essai::ports_essai() + 5;
  ASSERT_GT(p.ouvrir_port_udp(), 0);
  // A plain int is enough because the handler runs in the main thread's event loop; finis is
  // atomic because the workers increment it.
  int recus_par_point = 0;
  p.gestionnaires["|voicimessagechat|"] = [&](const std::string&, int, const std::string&) {
    ++recus_par_point;
  };
  PairUdp pair;
  ASSERT_TRUE(pair.lie);
  // Four workers and the main thread send 40 texts each, so the peer expects 5 * 40 = 200.
  constexpr int fils = 4, par_fil = 40;
  std::atomic<int> finis{0};
  std::vector<std::thread> t;
  for (int k = 0; k < fils; ++k)
    t.emplace_back([&, k] {
      for (int n = 0; n < par_fil; ++n) {
        p.envoyer_udp("127.0.0.1", pair.port(),
                      "|auxtomain|fil" + std::to_string(k) + "-" + std::to_string(n) + "|");
        // Pauses after every eighth send (n = 7, 15, 23, 31, 39), spreading the bursts, since UDP
        // may drop datagrams when a receive buffer fills.
        if (n % 8 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ++finis;
    });
  for (int n = 0; n < par_fil; ++n) {
    p.envoyer_udp("127.0.0.1", pair.port(), "|auxtomain|principal-" + std::to_string(n) + "|");
    pair.envoyer(p.port(), "|voicimessagechat|" + std::to_string(n) + "|");
    // Lets both sockets read between sends, so receiving really overlaps with the workers'
    // sending.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
  }
  // The workers use p, pair and finis by reference, so they must end before those go out of scope;
  // after this, only reception is still pending.
  for (std::thread& x : t) x.join();
  EXPECT_TRUE(essai::attendre([&] {
    return pair.recus.size() >= static_cast<size_t>((fils + 1) * par_fil) &&
           recus_par_point == par_fil;
  }));
  EXPECT_EQ(finis.load(), fils);
  EXPECT_EQ(recus_par_point, par_fil);
  std::set<std::string> attendus;
  for (int k = 0; k < fils; ++k)
    for (int n = 0; n < par_fil; ++n)
      attendus.insert("|auxtomain|fil" + std::to_string(k) + "-" + std::to_string(n) + "|");
  for (int n = 0; n < par_fil; ++n)
    attendus.insert("|auxtomain|principal-" + std::to_string(n) + "|");
  // Arrival order between threads is not fixed, so sets are compared. A cut or mixed text would
  // appear as an unexpected element, a lost one as a missing element.
  const std::set<std::string> recus(pair.recus.begin(), pair.recus.end());
  EXPECT_EQ(recus, attendus);
}

}  // namespace
}  // namespace valdore
