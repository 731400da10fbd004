// The tournament manager.
#include "competition/backups.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "shell/main_window.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  valdore::installer_services_qt();
  const valdore::DossiersAppli dossiers = valdore::dossiers_par_defaut();
  const valdore::ResultatDemarrage demarrage =
      valdore::demarrer_programme(/*mode_diapo=*/false, dossiers);
  // A long backup keeps the window painted; the user's input waits until it is done.
  valdore::installer_pompe_evenements(
      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  valdore::TFicheAppli fiche(/*mode_diapo=*/false);
  QApplication::setApplicationName(QString::fromLatin1(fiche.titre_produit().c_str()));
  valdore::init_appli(fiche, dossiers, demarrage);
  if (fiche.arret_en_cours) return 1;
  // The Qt window is made once the main window is complete: made before, it would follow
  // each menu item and control that initAppli adds, one by one (rebuilding the menus).
  valdore::FenetreQt fenetre(fiche);
  fiche.montrer();
  return app.exec();
}
