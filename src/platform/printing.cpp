/*
 * Records print jobs in memory, one CanevasEnregistreur per page, and keeps the service in use
 * behind a static pointer that starts at the recording one.
 */
#include "platform/printing.h"

#include <stdexcept>

namespace valdore {

SurfaceEnregistree::SurfaceEnregistree(double largeur_cm, double hauteur_cm)
    : largeur_cm_(largeur_cm), hauteur_cm_(hauteur_cm) {
  // Opens the first page at once, because canevas() takes pages_.back() and needs a page to exist.
  nouvelle_page();
}

void SurfaceEnregistree::nouvelle_page() {
  pages_.push_back(
      std::make_unique<CanevasEnregistreur>(cm_en_pixels(largeur_cm_), cm_en_pixels(hauteur_cm_)));
}

std::unique_ptr<SurfaceImpression> ImpressionEnregistree::imprimante(bool paysage,
                                                                     PlageImpression& plage) {
  // Tested before confirmer, so a set error raises even when the dialog would be cancelled; either
  // way derniere keeps its old value.
  if (!erreur_imprimante.empty()) throw std::runtime_error(erreur_imprimante);
  if (!confirmer) return nullptr;
  (void)plage;
  auto s = paysage ? std::make_unique<SurfaceEnregistree>(29.7, 21.0)
                   : std::make_unique<SurfaceEnregistree>(21.0, 29.7);
  // The raw pointer stays good after the return, since moving the unique_ptr does not move the
  // surface.
  derniere = s.get();
  return s;
}

std::unique_ptr<SurfaceImpression> ImpressionEnregistree::pdf(const std::string&, double largeur_cm,
                                                              double hauteur_cm) {
  auto s = std::make_unique<SurfaceEnregistree>(largeur_cm, hauteur_cm);
  derniere = s.get();
  return s;
}

bool ImpressionEnregistree::png(const std::string&, int largeur, int hauteur,
                                const std::function<void(Canevas&)>& dessin) {
  CanevasEnregistreur c(largeur, hauteur);
  // The drawing code still runs, on a canvas dropped at the return; false because no file is
  // written.
  if (dessin) dessin(c);
  return false;
}

namespace {
ImpressionEnregistree& par_defaut() {
  static ImpressionEnregistree defaut;
  return defaut;
}
ServiceImpression*& service_courant() {
  static ServiceImpression* courant = &par_defaut();
  return courant;
}
}  // namespace

ServiceImpression& service_impression() { return *service_courant(); }

void installer_service_impression(ServiceImpression* s) {
  service_courant() = s ? s : &par_defaut();
}

}  // namespace valdore
