// The display selector.
#include "display_selector/selector_window.h"
#include "platform/os.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"

#include <QApplication>

// Builds the form on the installed Qt services, gives it the executable's folder as
// dossier_journal before demarrer_selecteur runs, and shows it just before the event loop.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ValdoreSwitch");
  valdore::installer_services_qt();
  valdore::TFicheSelectApp fiche;
  fiche.dossier_journal = valdore::dossier_executable();
  valdore::FenetreQt fenetre(fiche);
  fiche.demarrer_selecteur();
  fiche.montrer();
  return app.exec();
}
