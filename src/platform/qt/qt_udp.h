// The UDP driver of the programs, over Qt Network: an exclusive bind on every IPv4 address,
// datagrams handed on from Qt's event loop one at a time.
#pragma once

namespace valdore {

void installer_pilote_udp_qt();

}  // namespace valdore
