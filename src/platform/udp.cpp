/*
 * Keeps the one installed UDP driver in a function-local static, built on first use, which the
 * three free functions share.
 */
#include "platform/udp.h"

namespace valdore {

SocketUdp::~SocketUdp() = default;

namespace {
PiloteUdp& pilote() {
  static PiloteUdp p;
  return p;
}
}  // namespace

void installer_pilote_udp(PiloteUdp p) { pilote() = std::move(p); }
bool pilote_udp_installe() { return static_cast<bool>(pilote()); }
std::unique_ptr<SocketUdp> creer_socket_udp() { return pilote() ? pilote()() : nullptr; }

}  // namespace valdore
