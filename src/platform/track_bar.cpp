/*
 * Keeps the thumb inside its scale and signals the control only on a real change: contenu for the
 * scale, selection for a move. A user's move also runs sur_changement, after the new position is
 * stored.
 */
#include "platform/track_bar.h"

#include <algorithm>

namespace valdore {

void BarreDeSuivi::fixer_plage(int minimum, int maximum) {
  // Raised first because std::clamp needs minimum <= maximum: 5..3 becomes 5..5.
  maximum = std::max(minimum, maximum);
  const int position = std::clamp(position_, minimum, maximum);
  if (minimum == minimum_ && maximum == maximum_ && position == position_) return;
  minimum_ = minimum;
  maximum_ = maximum;
  position_ = position;
  signaler(Aspect::contenu);
}

void BarreDeSuivi::fixer_position(int position) {
  position = std::clamp(position, minimum_, maximum_);
  if (position == position_) return;
  position_ = position;
  signaler(Aspect::selection);
}

void BarreDeSuivi::deplacer_par_utilisateur(int position) {
  position = std::clamp(position, minimum_, maximum_);
  if (!actif() || position == position_) return;
  position_ = position;
  signaler(Aspect::selection);
  if (sur_changement) sur_changement();
}

}  // namespace valdore
