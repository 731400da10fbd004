// The piste display program.
#include "piste_display/piste_display_window.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lumora");
  valdore::installer_services_qt();
  valdore::TFicheEcranPiste fiche;
  valdore::FenetreQt fenetre(fiche);
  fiche.Initialiser();
  fiche.montrer();
  return app.exec();
}
