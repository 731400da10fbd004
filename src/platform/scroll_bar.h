// A scroll bar: a position between 0 and a maximum, a page (the part shown) and a step for
// the arrows. A window that draws only what is visible of a long picture scrolls it with this
// bar; vertical unless made horizontal (a picture wider than its window).
#pragma once

#include "platform/control.h"

#include <functional>

namespace valdore {

class BarreDefilement : public Controle {
 public:
  explicit BarreDefilement(std::string nom) : Controle(std::move(nom)) {}

  int position() const { return position_; }
  int maximum() const { return maximum_; }
  int page() const { return page_; }
  int pas() const { return pas_; }
  bool horizontale() const { return horizontale_; }
  void fixer_horizontale(bool oui);
  // The range 0..maximum (negative counts as 0); the position is kept within it.
  void fixer_plage(int maximum, int page, int pas);
  // Kept within 0..maximum. No handler runs: the window moved it itself.
  void fixer_position(int position);

  // The user moved the bar: the position is set and sur_defilement runs when it changed.
  void defiler_par_utilisateur(int position);
  std::function<void()> sur_defilement;

 private:
  int position_ = 0, maximum_ = 0, page_ = 10, pas_ = 1;
  bool horizontale_ = false;
};

}  // namespace valdore
