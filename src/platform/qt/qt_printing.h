// The print service on Qt: the system printer through QPrinter and its print dialog, PDF
// files through QPdfWriter (DocumentPdf) and PNG pictures through QImage (ecrire_png). Every
// page is drawn by CanevasQt in reference pixels, scaled to the device.
#pragma once

#include "platform/printing.h"

namespace valdore {

class ImpressionQt : public ServiceImpression {
 public:
  std::unique_ptr<SurfaceImpression> imprimante(bool paysage, PlageImpression& plage) override;
  std::unique_ptr<SurfaceImpression> pdf(const std::string& chemin, double largeur_cm,
                                         double hauteur_cm) override;
  bool png(const std::string& chemin, int largeur, int hauteur,
           const std::function<void(Canevas&)>& dessin) override;
};

// The program's one instance, installed by start-up (installer_service_impression).
ImpressionQt& impression_qt();

}  // namespace valdore
