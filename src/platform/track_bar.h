// A track bar: a thumb that the user slides along a scale of whole steps between a minimum
// and a maximum (a horizontal bar with a tick at every step). The window reads its position
// as a setting; the user's move runs the change handler.
#pragma once

#include "platform/control.h"

#include <functional>

namespace valdore {

class BarreDeSuivi : public Controle {
 public:
  explicit BarreDeSuivi(std::string nom) : Controle(std::move(nom)) { fixer_taille(150, 25); }

  int position() const { return position_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  // The scale minimum..maximum (a maximum below the minimum counts as the minimum); the
  // position is kept within it. No handler runs.
  void fixer_plage(int minimum, int maximum);
  // Kept within the scale. No handler runs: the window moved it itself.
  void fixer_position(int position);

  // The user moved the thumb: the position is set (kept within the scale) and sur_changement
  // runs when it changed. Nothing when the bar is disabled.
  void deplacer_par_utilisateur(int position);
  std::function<void()> sur_changement;

 private:
  int position_ = 0, minimum_ = 0, maximum_ = 10;
};

}  // namespace valdore
