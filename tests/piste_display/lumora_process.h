// The piste display program started as a process for a test: `lumora` installed offscreen in a
// folder of its own as on a piste computer (its language chosen, the flags, photos and logo
// of tests/piste_display/data in place), on the port of 50100-50120 left free while it starts
// (the test holds the others until it lets them go, support/display_ports.h), writing its
// screen to a picture after every painting. A scripted display selector asks it, and its screen is
// compared with the screen of a piste state painted here. The CTest entry of a test that starts it
// holds the lock of the piste displays' port range.
#pragma once

#include "display_support/display_strings.h"
#include "piste_display/piste_state.h"
#include "piste_display/screen_render.h"
#include "support/display_ports.h"
#include "support/temp_folder.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace valdore::essai {

class ProgrammeLumora {
 public:
  ~ProgrammeLumora() {
    programme_.kill();
    programme_.waitForFinished(5000);
  }

  // Starts the program and waits until it answers the selector (gtest failures otherwise).
  void demarrer() {
    installer_lecteur_images_essai();
    port_ = ports_.reserver();
    ASSERT_NE(port_, 0) << "no free port in 50100..50120";
    ASSERT_TRUE(selecteur_.bind(QHostAddress::LocalHost, 0));
    namespace fs = std::filesystem;
    const fs::path base = dossier_.chemin(), prog = base / "Lumora";
    fs::create_directories(prog / "Ressources2" / "Textes");
    fs::create_directories(base / "Ressources1" / "Drapeaux");
    fs::create_directories(base / "Ressources1" / "Photos");
    fs::copy_file(VALDORE_PROGRAMME_LUMORA, prog / "lumora");
    const std::string d = donnees_piste();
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
    reglages.dossier_drapeaux = (base / "Ressources1" / "Drapeaux").string() + "/";
    reglages.dossier_photos = (base / "Ressources1" / "Photos").string() + "/";
    reglages.fichier_logo = (prog / "Ressources2" / "logo.bmp").string();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LUMORA_ECRAN_PNG", QString::fromStdString(png_));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    programme_.setProcessEnvironment(env);
    programme_.start(QString::fromStdString((prog / "lumora").string()), {});
    ASSERT_TRUE(programme_.waitForStarted(10000));
    // The program answers once it listens, on the port it has bound. A start on a loaded
    // machine, the sanitizers' build above all, can take several seconds.
    QElapsedTimer t;
    t.start();
    while (premiere_reponse.empty() && t.elapsed() < 30000) {
      const int lie = PortsAffichage::port_lie(programme_.processId());
      if (lie > 0) port_ = lie;
      premiere_reponse = demander("DemandeAppliLancee", 100);
    }
    ASSERT_NE(premiere_reponse.find("|Lumora|AppliLancee|"), std::string::npos) << premiere_reponse;
    // A slow start leaves several of those requests queued at the program: their answers,
    // which come late, are not the answers of the next questions.
    while (selecteur_.waitForReadyRead(500)) vider();
  }
  // The other ports of the range let go.
  void liberer_ports() { ports_.liberer(); }
  int port() const { return port_; }

  // Sends a selector command and returns the unscrambled answer (empty when none came).
  std::string demander(const std::string& commande, int attente_ms) {
    const std::string m = coder_VLD1_2("|VLD1|essai|" + std::to_string(selecteur_.localPort()) +
                                       "|ValdoreSwitch|" + commande + "|");
    vider();
    selecteur_.writeDatagram(m.data(), qint64(m.size()), QHostAddress::LocalHost, quint16(port_));
    if (!selecteur_.waitForReadyRead(attente_ms)) return "";
    QByteArray b(int(selecteur_.pendingDatagramSize()), 0);
    selecteur_.readDatagram(b.data(), b.size());
    return decoder_VLD1_2(b.toStdString());
  }

  // Waits until the program's screen is the screen of that state (or 10 s have passed);
  // the share of pixels that differ. `attendre` runs the caller's events meanwhile.
  double attendre_ecran(EtatPiste& etat, bool logo = false,
                        const std::function<void(int)>& attendre = nullptr) {
    double ecart = 1;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
      QImage i(QString::fromStdString(png_));
      if (!i.isNull()) {
        i = i.convertToFormat(QImage::Format_RGB32);
        ReglagesPiste r = reglages;
        if (logo) r.mode_affichage = "O";
        ecart = part_differente(i, rendre_ecran(etat, r, i.width(), i.height()));
        if (ecart < 0.005) return ecart;
      }
      if (attendre)
        attendre(100);
      else
        QThread::msleep(100);
    }
    return ecart;
  }

  // Drops the answers already received.
  void vider() {
    while (selecteur_.hasPendingDatagrams()) selecteur_.receiveDatagram();
  }

  ReglagesPiste reglages;  // the program's folders, the other settings at their start values
  std::string premiere_reponse;

 private:
  DossierTemporaire dossier_;
  const std::string png_ = dossier_ / "ecran.png";
  int port_ = 0;
  PortsAffichage ports_;
  QUdpSocket selecteur_;
  QProcess programme_;
};

}  // namespace valdore::essai
