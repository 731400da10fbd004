#include "platform/qt/qt_udp.h"

#include "platform/udp.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace valdore {

namespace {

std::string sans_espaces(const std::string& s) {
  const size_t debut = s.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return std::string();
  return s.substr(debut, s.find_last_not_of(" \t\r\n") - debut + 1);
}

// The socket is the system's own, watched by Qt's event loop through a socket notifier (Qt
// Core): the programs need none of Qt Network, and so do not load it (nor the libraries it
// stands on) at start-up for the station's endpoint.
class SocketUdpQt : public SocketUdp {
 public:
  ~SocketUdpQt() override { fermer(); }

  bool lier(int port, std::string& raison) override {
    fermer();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      raison = std::strerror(errno);
      return false;
    }
    // Broadcasting allowed; no address reuse: no other socket may take the port while we hold
    // it (and we take none that another holds), so that the first free port is really free.
    const int oui = 1;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<uint16_t>(port));
    adresse.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &oui, sizeof oui) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
      raison = errno == EADDRINUSE ? "The bound address is already in use"
               : errno == EACCES   ? "The address is protected"
                                   : std::strerror(errno);
      ::close(fd);
      return false;
    }
    fd_ = fd;
    notificateur_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notificateur_.get(), &QSocketNotifier::activated, notificateur_.get(),
                     [this] { lire(); });
    return true;
  }
  void fermer() override {
    notificateur_.reset();
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
  }
  bool lie() const override { return fd_ >= 0; }
  bool envoyer(const std::string& adresse, int port, const std::string& octets, bool diffusion,
               std::string& raison) override {
    // Straight to the system: a send may come from a worker thread while the main thread
    // reads; each call is one independent datagram.
    in_addr a{};
    if (diffusion) {
      a.s_addr = htonl(INADDR_BROADCAST);
    } else {
      const std::string texte = sans_espaces(adresse);
      in6_addr v6{};
      if (::inet_pton(AF_INET, texte.c_str(), &a) != 1) {
        raison = ::inet_pton(AF_INET6, texte.c_str(), &v6) == 1 ? "not an IPv4 address: " + adresse
                                                                : "bad address " + adresse;
        return false;
      }
    }
    const int fd = fd_;
    if (fd < 0) {
      raison = "socket not bound";
      return false;
    }
    sockaddr_in vers{};
    vers.sin_family = AF_INET;
    vers.sin_port = htons(static_cast<uint16_t>(port));
    vers.sin_addr = a;
    const ssize_t n = ::sendto(fd, octets.data(), octets.size(), 0,
                               reinterpret_cast<const sockaddr*>(&vers), sizeof vers);
    if (n != static_cast<ssize_t>(octets.size())) {
      raison = n < 0 ? std::strerror(errno) : "datagram cut";
      return false;
    }
    return true;
  }

 private:
  // Every datagram waiting, one at a time; a datagram longer than the read size is taken out
  // of the queue whole (the system tells its true length) and handed on without its bytes.
  void lire() {
    while (fd_ >= 0) {
      DatagrammeUdp d;
      d.octets.resize(taille_lecture);
      sockaddr_in de{};
      socklen_t longueur = sizeof de;
      const ssize_t n = ::recvfrom(fd_, d.octets.data(), d.octets.size(), MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&de), &longueur);
      if (n < 0) {
        if (errno == EINTR) continue;
        return;  // nothing more waiting (or a passing error of the socket)
      }
      if (static_cast<size_t>(n) > taille_lecture) {
        d.octets.clear();
        d.trop_long = true;
      } else {
        d.octets.resize(static_cast<size_t>(n));
      }
      char texte[INET_ADDRSTRLEN] = {};
      ::inet_ntop(AF_INET, &de.sin_addr, texte, sizeof texte);
      d.adresse = texte;
      d.port = ntohs(de.sin_port);
      if (sur_datagramme) sur_datagramme(d);
    }
  }

  // Read by a worker thread that sends while the main thread binds or closes.
  std::atomic<int> fd_{-1};
  std::unique_ptr<QSocketNotifier> notificateur_;
};

}  // namespace

void installer_pilote_udp_qt() {
  installer_pilote_udp([] { return std::make_unique<SocketUdpQt>(); });
}

}  // namespace valdore
