// The UDP driver of the programs: a system socket watched by Qt's event loop, an exclusive bind
// on every IPv4 address, datagrams handed on from the event loop one at a time.
#pragma once

namespace valdore {

void installer_pilote_udp_qt();

}  // namespace valdore
