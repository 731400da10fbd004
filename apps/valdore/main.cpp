// The tournament manager.
#include <QApplication>

#include "competition/backups.h"
#include "entities/entity_services.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  valdore::installer_services_qt();
  valdore::demarrer_programme(/*mode_diapo=*/false, valdore::dossiers_par_defaut());
  valdore::installer_services_entites();
  // A long backup keeps the window painted; the user's input waits until it is done.
  valdore::installer_pompe_evenements([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  valdore::TFicheAppli fiche(/*mode_diapo=*/false);
  QApplication::setApplicationName(QString::fromLatin1(fiche.titre_produit().c_str()));
  valdore::FenetreQt fenetre(fiche);
  fiche.montrer();
  return app.exec();
}
