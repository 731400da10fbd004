// The print service on Qt: the system printer through the printing module (Qt's print support
// and its print dialog, loaded on the first print), PDF files through QPdfWriter (DocumentPdf)
// and PNG pictures through QImage (ecrire_png). Every page is drawn by CanevasQt in reference
// pixels, scaled to the device.
#pragma once

#include "platform/printing.h"
#include "platform/qt/printer_module.h"

#include <string>
#include <vector>

namespace valdore {

class ImpressionQt : public ServiceImpression {
 public:
  std::unique_ptr<SurfaceImpression> imprimante(bool paysage, PlageImpression& plage) override;
  std::unique_ptr<SurfaceImpression> pdf(const std::string& chemin, double largeur_cm,
                                         double hauteur_cm) override;
  bool png(const std::string& chemin, int largeur, int hauteur,
           const std::function<void(Canevas&)>& dessin) override;
  // The folders the printing module is looked for in (empty: dossiers_module_impression()).
  void chercher_module_dans(std::vector<std::string> dossiers) {
    dossiers_module_ = std::move(dossiers);
  }

 private:
  std::vector<std::string> dossiers_module_;
  FonctionChoisirImprimante choisir_ = nullptr;
};

// Where the printing module is looked for: beside the program (an installation, and the build
// tree, where it is built beside the programs), then in the build tree's program folder (tests
// and benchmarks, run from folders of their own).
std::vector<std::string> dossiers_module_impression();
// Loads the printing module from the first of the folders that holds this build's module and
// gives its entry point; the module stays loaded. Raises std::runtime_error naming the module
// and why each folder failed when none serves.
FonctionChoisirImprimante charger_module_impression(const std::vector<std::string>& dossiers);

// The program's one instance, installed by start-up (installer_service_impression).
ImpressionQt& impression_qt();

}  // namespace valdore
