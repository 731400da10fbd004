// A check box: a caption beside a box that the user ticks or clears; the program sets the
// mark without running the click handler, the user's click runs it after the mark changed.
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
  bool coche() const { return coche_; }
  // Sets the mark as the program does (no handler runs).
  void fixer_coche(bool c);

  // The user's click (the binding calls it; tests call it as the user would): the mark is
  // turned over, then sur_clic runs. Nothing when disabled or not shown.
  void cliquer_par_utilisateur();
  std::function<void()> sur_clic;

 private:
  std::string legende_;
  bool coche_ = false;
};

}  // namespace valdore
