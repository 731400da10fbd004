// A check box: a caption beside a box that the user ticks or clears; the program sets the
// mark without running the click handler, the user's click runs it after the mark changed.
// A radio button is chosen by a click (never cleared by it) and clears the radio buttons of
// the same parent.
#pragma once

#include "platform/control.h"

#include <functional>
#include <string>

namespace valdore {

// The caption and the mark that check boxes and radio buttons share.
class BoiteAMarque : public Controle {
 public:
  explicit BoiteAMarque(std::string nom) : Controle(std::move(nom)) { fixer_taille(120, 17); }

  const std::string& legende() const { return legende_; }
  void fixer_legende(const std::string& t);
  bool coche() const { return coche_; }
  // Sets the mark as the program does (no handler runs).
  virtual void fixer_coche(bool c);

  // The user's click (the binding calls it; tests call it as the user would): the mark
  // changes as the kind of box says, then sur_clic runs. Nothing when disabled or not shown.
  void cliquer_par_utilisateur();
  std::function<void()> sur_clic;

 protected:
  // The mark a click gives.
  virtual bool coche_apres_clic() const = 0;

 private:
  std::string legende_;
  bool coche_ = false;
};

class CaseACocher : public BoiteAMarque {
 public:
  using BoiteAMarque::BoiteAMarque;

 protected:
  bool coche_apres_clic() const override { return !coche(); }
};

class BoutonRadio : public BoiteAMarque {
 public:
  using BoiteAMarque::BoiteAMarque;
  // Choosing clears the others of the same parent.
  void fixer_coche(bool c) override;

 protected:
  bool coche_apres_clic() const override { return true; }
};

}  // namespace valdore
