// The display selector.
#include "display_selector/selector_window.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ValdoreSwitch");
  valdore::installer_services_qt();
  valdore::TFicheSelectApp fiche;
  // No reception port is opened yet: the caption says so.
  fiche.fixer_port_reception(-1);
  valdore::FenetreQt fenetre(fiche);
  fiche.montrer();
  return app.exec();
}
