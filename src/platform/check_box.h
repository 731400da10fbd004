// A check box: a caption and a check mark the user toggles.
#pragma once

#include <functional>
#include <string>

#include "platform/control.h"

namespace valdore {

class CaseACocher : public Controle {
 public:
  explicit CaseACocher(std::string nom) : Controle(std::move(nom)) { fixer_taille(200, 22); }

  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);
  bool coche() const { return coche_; }
  // Sets the mark; sur_clic is not called (as a program change, not the user's).
  void fixer_coche(bool c);

  // The user clicks the box (the binding calls it; tests call it as the user would): the
  // mark toggles when the box is enabled, then sur_clic.
  void cliquer_par_utilisateur();
  std::function<void()> sur_clic;

 private:
  std::string legende_;
  bool coche_ = false;
};

}  // namespace valdore
