// The set-up of the network tests: test ports that other runs on this computer are unlikely
// to hold, the event loop pumped until a condition holds, a scripted peer (a real UDP socket
// on loopback that plays an apparatus or another station), and a do-nothing UDP driver that
// records what an endpoint sends without a socket.
#pragma once

#include "platform/udp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore::essai {

// A base of 20 ports of this test process (ports above the manager's range).
inline int ports_essai() { return 41000 + static_cast<int>(getpid() % 900) * 20; }

// Runs the event loop until the condition holds or the time (ms) is out; the condition's value.
inline bool attendre(const std::function<bool()>& condition, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// A peer on a real socket: what it received, in order, and sending.
class PairUdp {
 public:
  explicit PairUdp(const std::string& adresse = "127.0.0.1", int port = 0) {
    lie = socket_.bind(QHostAddress(QString::fromStdString(adresse)), static_cast<quint16>(port));
    QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] {
      while (socket_.hasPendingDatagrams()) {
        QByteArray b(static_cast<int>(socket_.pendingDatagramSize()), '\0');
        QHostAddress de;
        quint16 p = 0;
        socket_.readDatagram(b.data(), b.size(), &de, &p);
        recus.push_back(std::string(b.constData(), static_cast<size_t>(b.size())));
      }
    });
  }
  int port() const { return socket_.localPort(); }
  void envoyer(int port, const std::string& texte, const std::string& adresse = "127.0.0.1") {
    socket_.writeDatagram(texte.data(), static_cast<qint64>(texte.size()),
                          QHostAddress(QString::fromStdString(adresse)),
                          static_cast<quint16>(port));
  }
  // Waits for a datagram that holds the text after the ones already taken; it, or empty.
  std::string attendre_texte(const std::string& contient, int ms = 3000) {
    std::string trouve;
    attendre(
        [&] {
          for (; lus_ < recus.size(); ++lus_)
            if (recus[lus_].find(contient) != std::string::npos) {
              trouve = recus[lus_++];
              return true;
            }
          return false;
        },
        ms);
    return trouve;
  }
  std::vector<std::string> recus;
  bool lie = false;

 private:
  QUdpSocket socket_;
  size_t lus_ = 0;
};

// A driver whose sockets bind every port but the refused ones and keep what they send.
struct EnvoiEnregistre {
  std::string adresse;
  int port;
  std::string octets;
  bool diffusion;
};
class PiloteEnregistreur {
 public:
  std::vector<EnvoiEnregistre> envois;
  std::vector<int> ports_pris;
  PiloteUdp pilote() {
    return [this] {
      class S : public SocketUdp {
       public:
        explicit S(PiloteEnregistreur& p) : p_(p) {}
        bool lier(int port, std::string& raison) override {
          for (int x : p_.ports_pris)
            if (x == port) return raison = "taken", false;
          lie_ = true;
          return true;
        }
        void fermer() override { lie_ = false; }
        bool lie() const override { return lie_; }
        bool envoyer(const std::string& a, int port, const std::string& o, bool d,
                     std::string&) override {
          p_.envois.push_back({a, port, o, d});
          return true;
        }

       private:
        PiloteEnregistreur& p_;
        bool lie_ = false;
      };
      return std::make_unique<S>(*this);
    };
  }
};

}  // namespace valdore::essai
