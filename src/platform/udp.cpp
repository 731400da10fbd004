#include "platform/udp.h"

namespace valdore {

SocketUdp::~SocketUdp() = default;

namespace {
PiloteUdp& pilote() {
  static PiloteUdp p;
  return p;
}
SourceAdressesLocales& source() {
  static SourceAdressesLocales s;
  return s;
}
}  // namespace

void installer_pilote_udp(PiloteUdp p) { pilote() = std::move(p); }
bool pilote_udp_installe() { return static_cast<bool>(pilote()); }
std::unique_ptr<SocketUdp> creer_socket_udp() { return pilote() ? pilote()() : nullptr; }

void installer_source_adresses_locales(SourceAdressesLocales s) { source() = std::move(s); }
std::vector<std::string> adresses_ipv4_locales() { return source() ? source()() : std::vector<std::string>{}; }

}  // namespace valdore
