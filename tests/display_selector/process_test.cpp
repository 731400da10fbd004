// The selector as it runs: its window on screen (offscreen), the real piste display program
// `lumora` started as a process, and a display station answering on loopback UDP. Within
// 3 s the window lists both under their computer; a person sets the piste display to big
// names and back, turns the display station's page, runs a two-step rotation on the timer
// that each program follows, and a program that stops leaves the list.
//
// The display station is played by a socket of the test: the station program answers the
// selector's "DemandeAppliLancee" only with the discovery of running programs, which the
// station network builds beside this program.
#include "display_selector/selector_window.h"
#include "display_support/display_dialogs.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "support/modal_window.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace valdore {
namespace {

bool attendre(const std::function<bool()>& condition, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (condition()) return true;
    QTest::qWait(20);
  }
  return condition();
}

// A display station's answers to the selector, with its page and its visibility.
class PosteDiapo {
 public:
  PosteDiapo() {
    for (int p = 50109; p >= 50100 && port_ == 0; --p)
      if (socket_.bind(QHostAddress::AnyIPv4, quint16(p), QUdpSocket::DontShareAddress)) port_ = p;
    QObject::connect(&socket_, &QUdpSocket::readyRead, [this] { lire(); });
  }
  int port() const { return port_; }
  std::string nom_ordinateur;  // answers only once it is set
  int page = 1;
  bool visible = true;
  std::vector<std::string> recus;

 private:
  void lire() {
    while (socket_.hasPendingDatagrams()) {
      QByteArray b(int(socket_.pendingDatagramSize()), 0);
      QHostAddress de;
      socket_.readDatagram(b.data(), b.size(), &de);
      const std::string m = decoder_VLD1_2(b.toStdString());
      if (nom_ordinateur.empty() || m.rfind("|VLD1|", 0) != 0) continue;
      recus.push_back(m);
      std::string reste = m.substr(6);
      std::vector<std::string> champs;
      for (size_t p; (p = reste.find('|')) != std::string::npos;)
        champs.push_back(reste.substr(0, p)), reste.erase(0, p + 1);
      if (champs.size() < 4) continue;
      const std::string& commande = champs[3];
      std::string reponse;
      if (commande == "DemandeAppliLancee")
        reponse = "AppliLancee|&compe_ouverte=0&doc=Page " + std::to_string(page) +
                  "&visible=" + (visible ? "1" : "0") + "&";
      else if (commande == "Restore")
        visible = true, reponse = "OkRestore";
      else if (commande == "Minimize")
        visible = false, reponse = "OkMinimize";
      else if (commande == "SetPage_+")
        ++page, reponse = "Ok_" + commande;
      else if (commande == "SetPage_-")
        --page, reponse = "Ok_" + commande;
      if (reponse.empty()) continue;
      const std::string r = coder_VLD1_2("|VLD1|" + nom_ordinateur + "|" + std::to_string(port_) +
                                         "|DiapoValdore|" + reponse + "|");
      socket_.writeDatagram(r.data(), qint64(r.size()), de, quint16(std::stoi(champs[1])));
    }
  }
  QUdpSocket socket_;
  int port_ = 0;
};

class SelecteurEnMarche : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_services_qt();
    // Lumora takes the first free port of its range: the test holds the others meanwhile.
    std::vector<std::unique_ptr<QUdpSocket>> bouchons;
    for (int p = 50100; p <= 50120; ++p) {
      auto s = std::make_unique<QUdpSocket>();
      if (!s->bind(QHostAddress::AnyIPv4, quint16(p), QUdpSocket::DontShareAddress)) continue;
      if (port_lumora_ == 0)
        port_lumora_ = p;
      else
        bouchons.push_back(std::move(s));
    }
    ASSERT_NE(port_lumora_, 0);
    namespace fs = std::filesystem;
    const fs::path base = dossier_.chemin(), prog = base / "Lumora";
    fs::create_directories(prog / "Ressources2" / "Textes");
    fs::create_directories(base / "Ressources1");
    fs::copy_file(VALDORE_PROGRAMME_LUMORA, prog / "lumora");
    const std::string textes = (prog / "Ressources2" / "Textes" / "textes_eng.txt").string();
    std::ofstream(textes, std::ios::binary)
        << "#textes_valdore=English/en\r\n#justequitter=quit\r\n";
    std::ofstream((base / "Ressources1" / "langLumora.opt").string(), std::ios::binary)
        << textes << "\r\n";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    lumora_.setProcessEnvironment(env);
    lumora_.start(QString::fromStdString((prog / "lumora").string()), {});
    ASSERT_TRUE(lumora_.waitForStarted(10000));
    // Lumora listens once it answers.
    QUdpSocket sonde;
    ASSERT_TRUE(sonde.bind(QHostAddress::LocalHost, 0));
    const std::string q = coder_VLD1_2("|VLD1|essai|" + std::to_string(sonde.localPort()) +
                                       "|essai|DemandeAppliLancee|");
    bool repondu = false;
    for (int i = 0; i < 100 && !repondu; ++i) {
      sonde.writeDatagram(q.data(), qint64(q.size()), QHostAddress::LocalHost,
                          quint16(port_lumora_));
      repondu = sonde.waitForReadyRead(100);
    }
    ASSERT_TRUE(repondu);
    bouchons.clear();
    ASSERT_NE(poste_.port(), 0);
  }
  void TearDown() override {
    lumora_.kill();
    lumora_.waitForFinished(5000);
    variante_affichage() = VarianteAffichage{};
  }

  Tinfo* appli(Tordi& o, int port) {
    for (auto& a : o.applis)
      if (a->port == std::to_string(port)) return a.get();
    return nullptr;
  }
  int ligne(Tordi& o, int port) {
    for (size_t i = 0; i < o.applis.size(); ++i)
      if (o.applis[i]->port == std::to_string(port)) return int(i);
    return -1;
  }
  // A click on the line, as a person does.
  void cliquer_ligne(FenetreQt& fen, Tordi& o, int i) {
    auto* lw = qobject_cast<QListWidget*>(fen.widget_de(o.ListBox));
    ASSERT_NE(lw, nullptr);
    ASSERT_NE(lw->item(i), nullptr);
    QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, lw->visualItemRect(lw->item(i)).center());
    ASSERT_EQ(o.ListBox.indice(), i);
  }
  // Opens the choice dialog by the button and picks the item (from 1).
  void choisir(FenetreQt& fen, const Bouton& b, int item) {
    const bool montre = essai::agir_sur_fenetre<affichage::TFicheDialogue>(
        [&] { essai::cliquer_bouton(fen, b); },
        [&](DialogueFicheQt& d, affichage::TFicheDialogue& f) {
          auto radios = d.widget_de(f.RadioGroup1)->findChildren<QRadioButton*>();
          ASSERT_GE(int(radios.size()), item);
          radios[item - 1]->click();
          essai::cliquer_bouton(d, f.btnOk);
        });
    ASSERT_TRUE(montre);
  }

  essai::DossierTemporaire dossier_;
  int port_lumora_ = 0;
  QProcess lumora_;
  PosteDiapo poste_;
};

TEST_F(SelecteurEnMarche, ListsDrivesAndRotatesTheDisplayPrograms) {
  TFicheSelectApp f;
  FenetreQt fen(f);
  f.demarrer_selecteur();
  ASSERT_GE(f.port_reception(), 50180);
  f.montrer();
  // Lumora answers the first search; the display station joins it on the same computer.
  Tordi* o = nullptr;
  auto trouver = [&] {
    for (auto& x : f.ordis())
      if (appli(*x, port_lumora_)) o = x.get();
    return o != nullptr;
  };
  ASSERT_TRUE(attendre(trouver, 3000)) << "lumora not listed within 3 s";
  poste_.nom_ordinateur = o->nom;
  essai::cliquer_bouton(fen, o->BtnUpdate);
  ASSERT_TRUE(attendre(
      [&] { return appli(*o, poste_.port()) && !appli(*o, poste_.port())->nom_appli.empty(); },
      3000));
  EXPECT_NE(o->ListBox.texte(ligne(*o, port_lumora_)).find("Lumora - "), std::string::npos);
  EXPECT_NE(o->ListBox.texte(ligne(*o, poste_.port())).find("DiapoValdore - Document: Page 1"),
            std::string::npos);
  essai::capturer(fen, "valdoreswitch_programs_listed");

  // Big names, then classic again: the line follows the program's report.
  cliquer_ligne(fen, *o, ligne(*o, port_lumora_));
  ASSERT_TRUE(o->btnChoixAffiLumora.visible());
  choisir(fen, o->btnChoixAffiLumora, 2);
  EXPECT_TRUE(attendre(
      [&] {
        return appli(*o, port_lumora_)->dernier_rapport.find("&mode=display_L&") !=
               std::string::npos;
      },
      3000));
  EXPECT_NE(o->ListBox.texte(ligne(*o, port_lumora_)).find("Big names"), std::string::npos) << [&] {
    std::string j;
    for (const auto& l : f.lignes_journal) j += l + "\n";
    return j;
  }();
  choisir(fen, o->btnChoixAffiLumora, 1);
  EXPECT_TRUE(attendre(
      [&] {
        return appli(*o, port_lumora_)->dernier_rapport.find("&mode=display_C&") !=
               std::string::npos;
      },
      3000));

  // The display station's next page.
  cliquer_ligne(fen, *o, ligne(*o, poste_.port()));
  ASSERT_TRUE(o->btnPageDiapoValdore.visible());
  choisir(fen, o->btnPageDiapoValdore, 2);
  EXPECT_TRUE(attendre(
      [&] {
        return o->ListBox.texte(ligne(*o, poste_.port())).find("Page 2") != std::string::npos;
      },
      3000));
  EXPECT_EQ(poste_.page, 2);

  // A two-step rotation: each program shown in turn, the other hidden.
  const int n_lumora = appli(*o, port_lumora_)->numero, n_poste = appli(*o, poste_.port())->numero;
  essai::cliquer_bouton(fen, o->BtnEdit);
  o->EditScript.fixer_saisie(std::to_string(n_lumora) + ">2 " + std::to_string(n_poste) + ">2");
  essai::cliquer_bouton(fen, o->BtnEdit);
  ASSERT_EQ(o->LabelEtat.legende(), "Script ok");
  essai::cliquer_bouton(fen, o->BtnRunPause);
  ASSERT_FALSE(o->en_pause);
  EXPECT_EQ(o->BtnRunPause.indice(), "Stop the script");
  auto montre = [&](int port) {
    for (auto& a : o->applis) {
      const bool c = a->port == std::to_string(port);
      if (a->port != std::to_string(port_lumora_) && a->port != std::to_string(poste_.port()))
        continue;
      if (a->visible != (c ? "1" : "0")) return false;
    }
    return true;
  };
  EXPECT_TRUE(attendre([&] { return montre(port_lumora_) && !poste_.visible; }, 4000));
  essai::capturer(fen, "valdoreswitch_script_running");
  EXPECT_TRUE(attendre([&] { return montre(poste_.port()) && poste_.visible; }, 5000));
  EXPECT_TRUE(attendre([&] { return montre(port_lumora_) && !poste_.visible; }, 5000));

  // Lumora stops: with the script paused, the next search that it leaves unanswered takes
  // it off the list.
  essai::cliquer_bouton(fen, o->BtnRunPause);
  lumora_.kill();
  lumora_.waitForFinished(5000);
  essai::cliquer_bouton(fen, o->BtnUpdate);
  EXPECT_TRUE(attendre([&] { return ligne(*o, port_lumora_) < 0; }, 8000));
  EXPECT_GE(ligne(*o, poste_.port()), 0);
}

}  // namespace
}  // namespace valdore
