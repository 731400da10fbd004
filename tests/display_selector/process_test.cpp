// The selector as it runs: its window on screen (offscreen), the real piste display program
// `lumora` and the real display station `diapovaldore` (on a competition, running a display
// script) started as processes. Within 3 s the window lists both under their computer; a
// person sets the piste display to big names and back, turns the display station's page,
// runs a two-step rotation on the timer that each program follows, and a program that stops
// leaves the list.
#include "display_selector/selector_driving.h"
#include "display_selector/selector_window.h"
#include "display_support/display_dialogs.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "support/child_program.h"
#include "support/display_ports.h"
#include "support/display_station_files.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace valdore {
namespace {

using essai::appli_port;
using essai::choisir;
using essai::cliquer_ligne;

bool attendre(const std::function<bool()>& c, int ms) { return essai::attendre_selecteur(c, ms); }

class SelecteurEnMarche : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_services_qt();
    // Lumora takes the first free port of its range: the test holds the others meanwhile.
    essai::PortsAffichage bouchons;
    port_lumora_ = bouchons.reserver();
    ASSERT_NE(port_lumora_, 0);
    const std::string lumora = essai::installer_lumora(dossier_.chemin(), VALDORE_PROGRAMME_LUMORA);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    lumora_.setProcessEnvironment(env);
    lumora_.start(QString::fromStdString(lumora), {});
    ASSERT_TRUE(lumora_.waitForStarted(10000));
    // Lumora listens once it answers.
    QUdpSocket sonde;
    ASSERT_TRUE(sonde.bind(QHostAddress::LocalHost, 0));
    const std::string q = coder_VLD1_2("|VLD1|essai|" + std::to_string(sonde.localPort()) +
                                       "|essai|DemandeAppliLancee|");
    bool repondu = false;
    QElapsedTimer t;
    t.start();
    while (!repondu && t.elapsed() < 30000) {
      const int lie = essai::PortsAffichage::port_lie(lumora_.processId());
      if (lie > 0) port_lumora_ = lie;
      sonde.writeDatagram(q.data(), qint64(q.size()), QHostAddress::LocalHost,
                          quint16(port_lumora_));
      repondu = sonde.waitForReadyRead(100);
    }
    ASSERT_TRUE(repondu);
    bouchons.liberer();
    // The display station takes the first free port of its own range and says which; its
    // pages stay 30 s, so that only the selector turns them during the test.
    const std::string config = dossier_ / "config";
    const std::string fichier =
        essai::poser_station_diapo(config, dossier_ / "Coupe", 100, /*tempo_s=*/30);
    poste_ = std::make_unique<essai::ProgrammeLance>(
        std::vector<std::string>{VALDORE_DIAPOVALDORE, "--competition", fichier, "--script",
                                 "salle.txt", "--report", dossier_ / "photos"},
        std::map<std::string, std::string>{{"XDG_CONFIG_HOME", config}});
    ASSERT_TRUE(poste_->attendre("udp port ", 60000)) << poste_->tout();
    port_poste_ = std::stoi(poste_->lignes.back().substr(9));
    ASSERT_TRUE(poste_->attendre("shown list fencers.txt page 1/", 60000)) << poste_->tout();
  }
  void TearDown() override {
    poste_.reset();
    lumora_.kill();
    lumora_.waitForFinished(5000);
    variante_affichage() = VarianteAffichage{};
  }

  Tinfo* appli(Tordi& o, int port) { return appli_port(o, port); }
  int ligne(Tordi& o, int port) { return essai::ligne_port(o, port); }

  essai::DossierTemporaire dossier_;
  int port_lumora_ = 0;
  QProcess lumora_;
  std::unique_ptr<essai::ProgrammeLance> poste_;
  int port_poste_ = 0;
};

TEST_F(SelecteurEnMarche, ListsDrivesAndRotatesTheDisplayPrograms) {
  TFicheSelectApp f;
  FenetreQt fen(f);
  f.demarrer_selecteur();
  ASSERT_GE(f.port_reception(), 50180);
  f.montrer();
  // Both answer the first search, under their one computer.
  Tordi* o = nullptr;
  auto trouver = [&] {
    for (auto& x : f.ordis())
      if (appli(*x, port_lumora_) && appli(*x, port_poste_)) o = x.get();
    return o != nullptr;
  };
  ASSERT_TRUE(attendre(trouver, 3000)) << "lumora and the display station not listed within 3 s";
  EXPECT_NE(o->ListBox.texte(ligne(*o, port_lumora_)).find("Lumora - "), std::string::npos);
  EXPECT_NE(o->ListBox.texte(ligne(*o, port_poste_)).find("DiapoValdore - coupe01 - "),
            std::string::npos)
      << o->ListBox.texte(ligne(*o, port_poste_));
  EXPECT_NE(o->ListBox.texte(ligne(*o, port_poste_)).find(" - Document: list"), std::string::npos)
      << o->ListBox.texte(ligne(*o, port_poste_));
  essai::capturer(fen, "valdoreswitch_programs_listed");
  // The seven picture buttons show their pictures, not a caption.
  auto image = [&](const Bouton& b) {
    auto* w = qobject_cast<QPushButton*>(fen.widget_de(b));
    return w && w->text().isEmpty() ? w->icon().pixmap(16, 16).toImage() : QImage();
  };
  for (const Bouton* b :
       {&o->BtnUp, &o->BtnDown, &o->BtnRunPause, &o->BtnLeft, &o->BtnRight, &o->BtnClose})
    EXPECT_FALSE(image(*b).isNull()) << b->indice();
  const QImage lancer = image(o->BtnRunPause);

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

  // The display station's next page: the station shows page 2 (it would stay 30 s on page 1
  // by itself).
  cliquer_ligne(fen, *o, ligne(*o, port_poste_));
  ASSERT_TRUE(o->btnPageDiapoValdore.visible());
  choisir(fen, o->btnPageDiapoValdore, 2);
  EXPECT_TRUE(poste_->attendre("shown list fencers.txt page 2/", 5000)) << poste_->tout();
  EXPECT_TRUE(attendre([&] { return appli(*o, port_poste_)->demande.empty(); }, 3000))
      << "the station's answer clears the pending request";

  // A two-step rotation: each program shown in turn, the other hidden.
  const int n_lumora = appli(*o, port_lumora_)->numero, n_poste = appli(*o, port_poste_)->numero;
  essai::cliquer_bouton(fen, o->BtnEdit);
  o->EditScript.fixer_saisie(std::to_string(n_lumora) + ">2 " + std::to_string(n_poste) + ">2");
  essai::cliquer_bouton(fen, o->BtnEdit);
  ASSERT_EQ(o->LabelEtat.legende(), "Script ok");
  essai::cliquer_bouton(fen, o->BtnRunPause);
  ASSERT_FALSE(o->en_pause);
  EXPECT_EQ(o->BtnRunPause.indice(), "Stop the script");
  EXPECT_FALSE(image(o->BtnRunPause).isNull());
  EXPECT_NE(image(o->BtnRunPause), lancer) << "the pause picture while the script runs";
  auto montre = [&](int port) {
    for (auto& a : o->applis) {
      const bool c = a->port == std::to_string(port);
      if (a->port != std::to_string(port_lumora_) && a->port != std::to_string(port_poste_))
        continue;
      if (a->visible != (c ? "1" : "0")) return false;
    }
    return true;
  };
  EXPECT_TRUE(attendre([&] { return montre(port_lumora_); }, 4000));
  essai::capturer(fen, "valdoreswitch_script_running");
  EXPECT_TRUE(attendre([&] { return montre(port_poste_); }, 5000));
  EXPECT_TRUE(attendre([&] { return montre(port_lumora_); }, 5000));

  // Lumora stops: with the script paused, the next search that it leaves unanswered takes
  // it off the list.
  essai::cliquer_bouton(fen, o->BtnRunPause);
  lumora_.kill();
  lumora_.waitForFinished(5000);
  essai::cliquer_bouton(fen, o->BtnUpdate);
  EXPECT_TRUE(attendre([&] { return ligne(*o, port_lumora_) < 0; }, 8000));
  EXPECT_GE(ligne(*o, port_poste_), 0);
}

}  // namespace
}  // namespace valdore
