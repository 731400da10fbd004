// A check box: a caption beside a box that the user ticks or clears, with a handler for the
// user's click.
#pragma once

#include <functional>
#include <string>

#include "platform/control.h"

namespace valdore {

class CaseACocher : public Controle {
 public:
  explicit CaseACocher(std::string nom) : Controle(std::move(nom)) { fixer_taille(120, 17); }

  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);
  bool cochee() const { return cochee_; }
  void fixer_cochee(bool c);

  // The user's click toggles the box: nothing when disabled or not shown (the binding calls
  // it; tests call it as the user would).
  void cliquer_par_utilisateur();
  std::function<void()> sur_clic;

 private:
  std::string legende_;
  bool cochee_ = false;
};

}  // namespace valdore
