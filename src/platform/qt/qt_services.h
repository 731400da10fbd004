// Installs the Qt services of the platform layer: the clock and its timers, the dialogs,
// the desktop services, the print service (printer, PDF, PNG), the text measurer, and the
// windows and pop-up menus of forms that no window holds. Call once the QApplication exists;
// the services live until the end of the program.
#pragma once

namespace valdore {

void installer_services_qt();
// The application's style, with the icons of the toolbar extension buttons (every menu bar
// asks for one) made when first drawn: their picture files make Qt load every image format
// plugin.
void installer_style_qt();
// Only the text measurer (tests that build windows without the other services).
void installer_mesureur_qt();

}  // namespace valdore
