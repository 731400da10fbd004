/*
 * Holds a scroll bar's range and position, keeps the position between 0 and the maximum, and
 * signals only when a value really changes.
 */
#include "platform/scroll_bar.h"

#include <algorithm>

namespace valdore {

void BarreDefilement::fixer_plage(int maximum, int page, int pas) {
  maximum = std::max(0, maximum);
  page = std::max(1, page);
  pas = std::max(1, pas);
  // A shorter range pulls the position in: at 70, a new maximum of 40 gives 40, covered by the one
  // contenu signal.
  const int position = std::clamp(position_, 0, maximum);
  if (maximum == maximum_ && page == page_ && pas == pas_ && position == position_) return;
  maximum_ = maximum;
  page_ = page;
  pas_ = pas;
  position_ = position;
  signaler(Aspect::contenu);
}

void BarreDefilement::fixer_horizontale(bool oui) {
  if (oui == horizontale_) return;
  horizontale_ = oui;
  signaler(Aspect::apparence);
}

void BarreDefilement::fixer_position(int position) {
  position = std::clamp(position, 0, maximum_);
  if (position == position_) return;
  position_ = position;
  signaler(Aspect::selection);
}

void BarreDefilement::defiler_par_utilisateur(int position) {
  position = std::clamp(position, 0, maximum_);
  if (!actif() || position == position_) return;
  position_ = position;
  signaler(Aspect::selection);
  // Runs after the position is stored, and only for the user's moves; fixer_position never calls
  // it.
  if (sur_defilement) sur_defilement();
}

}  // namespace valdore
