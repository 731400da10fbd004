/*
 * Applies caption and mark changes, signalling only real differences; a user's click goes through
 * the same virtual setter before its handler runs.
 */
#include "platform/check_box.h"

namespace valdore {

void BoiteAMarque::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
}

void BoiteAMarque::fixer_coche(bool c) {
  if (c == coche_) return;
  coche_ = c;
  signaler(Aspect::coche);
}

void BoiteAMarque::cliquer_par_utilisateur() {
  if (!actif() || !est_montre()) return;
  fixer_coche(coche_apres_clic());
  if (sur_clic) {
    // Runs a copy, so a handler that reassigns sur_clic does not replace the function being
    // executed.
    auto handler = sur_clic;
    handler();
  }
}

void BoutonRadio::fixer_coche(bool c) {
  if (c && parent())
    for (Controle* frere : parent()->enfants())
      if (auto* r = dynamic_cast<BoutonRadio*>(frere); r && r != this) r->fixer_coche(false);
  BoiteAMarque::fixer_coche(c);
}

}  // namespace valdore
