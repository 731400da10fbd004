// The serial driver of the programs, over Qt SerialPort in the serial module (loaded when a
// line is first opened): a port name is the device's name ("COM3", "ttyUSB0") or a full
// device path ("/dev/pts/4"). The received event comes from Qt's event loop (also inside the
// nested loop of a modal dialog).
#pragma once

namespace valdore {

void installer_pilote_serie_qt();

}  // namespace valdore
