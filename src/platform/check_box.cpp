#include "platform/check_box.h"

namespace valdore {

void CaseACocher::fixer_legende(const std::string& t) {
  if (t == legende_) return;
  legende_ = t;
  signaler(Aspect::texte);
}

void CaseACocher::fixer_coche(bool c) {
  if (c == coche_) return;
  coche_ = c;
  signaler(Aspect::selection);
}

void CaseACocher::cliquer_par_utilisateur() {
  if (!actif()) return;
  fixer_coche(!coche_);
  if (sur_clic) {
    auto handler = sur_clic;
    handler();
  }
}

}  // namespace valdore
