#include "platform/qt/qt_udp.h"

#include "platform/udp.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QObject>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>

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
    // Straight to the system on the socket's descriptor: a send may come from a worker thread
    // while the main thread reads through Qt, and the system call is safe where the Qt socket
    // object is not. Qt opens its UDP sockets with broadcasting allowed.
    const qintptr fd = socket_.socketDescriptor();
    bool v4 = false;
    const quint32 a = cible.toIPv4Address(&v4);
    if (fd < 0 || !v4) {
      raison = fd < 0 ? "socket not bound" : "not an IPv4 address: " + adresse;
      return false;
    }
    sockaddr_in vers{};
    vers.sin_family = AF_INET;
    vers.sin_port = htons(static_cast<uint16_t>(port));
    vers.sin_addr.s_addr = htonl(a);
    const ssize_t n = ::sendto(static_cast<int>(fd), octets.data(), octets.size(), 0,
                               reinterpret_cast<const sockaddr*>(&vers), sizeof vers);
    if (n != static_cast<ssize_t>(octets.size())) {
      raison = n < 0 ? std::strerror(errno) : "datagram cut";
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
