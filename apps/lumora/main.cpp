// The piste display program.
#include "piste_display/piste_display_window.h"
#include "platform/os.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lumora");
  valdore::installer_services_qt();
  valdore::TFicheEcranPiste fiche;
  valdore::FenetreQt fenetre(fiche);
  // LUMORA_ECRAN_PNG names a picture file that receives the screen after every painting
  // (for the checks of an installation and for the tests).
  if (const char* png = std::getenv("LUMORA_ECRAN_PNG"); png && *png) {
    const std::string chemin = png;
    fiche.apres_dessin = [chemin](const valdore::EcranMemorise& e) {
      valdore::ecrire_png(chemin, static_cast<int>(e.largeur()), static_cast<int>(e.hauteur()),
                          [&e](valdore::Canevas& c) { valdore::rejouer(e.traces(), c); });
    };
  }
  fiche.Initialiser(valdore::dossier_executable());
  fiche.montrer();
  return app.exec();
}
