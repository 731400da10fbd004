/*
 * Keeps the installed window opener in one function-local static, which the installer replaces and
 * fenetre_affectation hands out by constant reference.
 */
#include "referees_pistes/assignment_window_seam.h"

#include "base/seams.h"

namespace valdore {

namespace {
OuvrirAffectation& ouvreur() {
  static OuvrirAffectation o;
  return o;
}
}  // namespace

void installer_fenetre_affectation(OuvrirAffectation ouvrir) {
  noter_couture("installer_fenetre_affectation", static_cast<bool>(ouvrir));
  ouvreur() = std::move(ouvrir);
}

const OuvrirAffectation& fenetre_affectation() { return ouvreur(); }

}  // namespace valdore
