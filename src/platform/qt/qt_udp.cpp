#include "platform/qt/qt_udp.h"

#include "platform/udp.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QObject>
#include <QUdpSocket>

#include <memory>

namespace valdore {

namespace {

class SocketUdpQt : public SocketUdp {
 public:
  bool lier(int port, std::string& raison) override {
    fermer();
    // DontShareAddress: no other socket may take the port while we hold it (and we take none
    // that another holds), so that the first free port is really free.
    if (!socket_.bind(QHostAddress::AnyIPv4, static_cast<quint16>(port),
                      QUdpSocket::DontShareAddress)) {
      raison = socket_.errorString().toStdString();
      return false;
    }
    socket_.setReadBufferSize(0);
    QObject::connect(&socket_, &QUdpSocket::readyRead, &socket_, [this] { lire(); });
    return true;
  }
  void fermer() override {
    QObject::disconnect(&socket_, &QUdpSocket::readyRead, nullptr, nullptr);
    if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.close();
  }
  bool lie() const override { return socket_.state() == QAbstractSocket::BoundState; }
  bool envoyer(const std::string& adresse, int port, const std::string& octets, bool diffusion,
               std::string& raison) override {
    const QHostAddress cible = diffusion ? QHostAddress(QHostAddress::Broadcast)
                                         : QHostAddress(QString::fromStdString(adresse));
    if (cible.isNull()) {
      raison = "bad address " + adresse;
      return false;
    }
    const qint64 n = socket_.writeDatagram(octets.data(), static_cast<qint64>(octets.size()), cible,
                                           static_cast<quint16>(port));
    if (n != static_cast<qint64>(octets.size())) {
      raison = socket_.errorString().toStdString();
      return false;
    }
    return true;
  }

 private:
  void lire() {
    while (socket_.hasPendingDatagrams()) {
      DatagrammeUdp d;
      const qint64 taille = socket_.pendingDatagramSize();
      QHostAddress de;
      quint16 port = 0;
      if (taille > static_cast<qint64>(taille_lecture)) {
        // Read whole to take it out of the queue, then dropped: it is longer than we read.
        QByteArray tout(static_cast<int>(taille), '\0');
        socket_.readDatagram(tout.data(), taille, &de, &port);
        d.trop_long = true;
      } else {
        d.octets.resize(static_cast<size_t>(taille < 0 ? 0 : taille));
        const qint64 n =
            socket_.readDatagram(d.octets.data(), static_cast<qint64>(d.octets.size()), &de, &port);
        if (n < 0) continue;
        d.octets.resize(static_cast<size_t>(n));
      }
      bool v4 = false;
      const quint32 a = de.toIPv4Address(&v4);
      d.adresse = v4 ? QHostAddress(a).toString().toStdString() : de.toString().toStdString();
      d.port = port;
      if (sur_datagramme) sur_datagramme(d);
    }
  }

  QUdpSocket socket_;
};

}  // namespace

void installer_pilote_udp_qt() {
  installer_pilote_udp([] { return std::make_unique<SocketUdpQt>(); });
}

}  // namespace valdore
