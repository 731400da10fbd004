// The piste displays' UDP range, 50100-50120, for a test that starts a real piste display.
// The display takes the first free port of that range. On a test machine, managers that
// other tests start side by side take the first free port of 50100-50109 at any time, so the
// port that the test leaves free for the display must lie above that part, and a port that a
// manager lets go while the display starts can still be the one it takes: the test holds
// every other free port of the range meanwhile, then reads the port that the display's
// process has bound from /proc.
#pragma once

#include <QHostAddress>
#include <QUdpSocket>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace valdore::essai {

constexpr int PREMIER_PORT_AFFICHAGE = 50100, DERNIER_PORT_AFFICHAGE = 50120;

class PortsAffichage {
 public:
  // Holds every free port of the range but the highest free one, which it returns (0 when
  // none is free).
  int reserver() {
    int libre = 0;
    for (int p = DERNIER_PORT_AFFICHAGE; p >= PREMIER_PORT_AFFICHAGE; --p) {
      auto s = std::make_unique<QUdpSocket>();
      if (!s->bind(QHostAddress::AnyIPv4, quint16(p), QUdpSocket::DontShareAddress)) continue;
      if (libre == 0)
        libre = p;
      else
        bouchons_.push_back(std::move(s));
    }
    return libre;
  }
  // The other ports let go.
  void liberer() { bouchons_.clear(); }

  // The port of the range that the process `pid` has bound, -1 while it has none.
  static int port_lie(qint64 pid) {
    namespace fs = std::filesystem;
    std::set<std::string> inodes;
    std::error_code ec;
    for (fs::directory_iterator i("/proc/" + std::to_string(pid) + "/fd", ec), fin; !ec && i != fin;
         i.increment(ec)) {
      const std::string cible = fs::read_symlink(i->path(), ec).string();
      if (!ec && cible.rfind("socket:[", 0) == 0) inodes.insert(cible.substr(8, cible.size() - 9));
    }
    // Each line: slot, local address and port in hexadecimal, remote address, state, queues,
    // timers, retransmits, uid, timeout, inode.
    for (const char* famille : {"udp", "udp6"}) {
      std::ifstream table("/proc/" + std::to_string(pid) + "/net/" + famille);
      std::string ligne;
      std::getline(table, ligne);
      while (std::getline(table, ligne)) {
        std::istringstream champs(ligne);
        std::string slot, local, distant, etat, files, minuteries, renvois, uid, delai, inode;
        champs >> slot >> local >> distant >> etat >> files >> minuteries >> renvois >> uid >>
            delai >> inode;
        const auto dp = local.find(':');
        if (dp == std::string::npos || !inodes.count(inode)) continue;
        const int port = std::stoi(local.substr(dp + 1), nullptr, 16);
        if (port >= PREMIER_PORT_AFFICHAGE && port <= DERNIER_PORT_AFFICHAGE) return port;
      }
    }
    return -1;
  }

 private:
  std::vector<std::unique_ptr<QUdpSocket>> bouchons_;
};

}  // namespace valdore::essai
