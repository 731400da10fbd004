// The UDP endpoint of a station: bound on one port of every IPv4 address, it sends single
// datagrams (to one address or broadcast) and hands each received datagram to its event.
// The endpoint holds only plain state; the socket comes from the installed UDP driver: the
// programs install the Qt driver (platform/qt), tests may install their own. Without a
// driver no endpoint binds.
//
// Receiving runs on the main thread: the driver calls the received event from the event
// loop, one datagram at a time, never from inside envoyer(). envoyer() may also be called
// from a worker thread while the main thread receives (each call is one independent
// datagram); binding and closing stay with the main thread. The port is never shared with
// another socket (no address reuse), so that "the first free port" means what it says.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valdore {

// One datagram as it arrived: the sender, its bytes, and whether it was longer than the
// read size (its bytes are then dropped).
struct DatagrammeUdp {
  std::string adresse;
  int port = 0;
  std::string octets;
  bool trop_long = false;
};

// One bound socket, as the driver gives it.
class SocketUdp {
 public:
  virtual ~SocketUdp();
  // Binds every IPv4 address on the port, exclusively; false with a reason when refused.
  virtual bool lier(int port, std::string& raison) = 0;
  virtual void fermer() = 0;
  virtual bool lie() const = 0;
  // Sends one datagram; broadcast to 255.255.255.255 when diffusion is set. False with a
  // reason when the system refused it.
  virtual bool envoyer(const std::string& adresse, int port, const std::string& octets,
                       bool diffusion, std::string& raison) = 0;
  // Called by the driver for every datagram; datagrams over taille_lecture bytes come with
  // trop_long set and no bytes.
  std::function<void(const DatagrammeUdp&)> sur_datagramme;
  size_t taille_lecture = 32768;
};

using PiloteUdp = std::function<std::unique_ptr<SocketUdp>()>;
// Installs the UDP driver (an empty one removes it).
void installer_pilote_udp(PiloteUdp pilote);
bool pilote_udp_installe();
// A new unbound socket of the driver; nullptr without a driver.
std::unique_ptr<SocketUdp> creer_socket_udp();

}  // namespace valdore
