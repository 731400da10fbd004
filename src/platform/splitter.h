// A splitter: a thin bar aligned between two aligned controls that the user drags to share
// the room between them. It resizes its target, the control it was given (normally the
// aligned control just before it on its side); dragging along the bar's axis (up or down for
// a bar aligned to the top or the bottom, left or right for one aligned to a side) grows or
// shrinks the target by the distance moved, never below the minimum size. The window may
// adjust the new size before it is taken (sur_redimension_possible) and follows the move
// (sur_deplacement). The layout stays plain state: a test drags it without a screen.
#pragma once

#include "platform/control.h"

#include <functional>

namespace valdore {

class Separateur : public Controle {
 public:
  explicit Separateur(std::string nom);

  Controle* cible() const { return cible_; }
  void fixer_cible(Controle* c) { cible_ = c; }
  // The least size of the target along the bar's axis (30 at start).
  int taille_min() const { return taille_min_; }
  void fixer_taille_min(int t);
  // True for a bar aligned to the top or the bottom (it moves up and down).
  bool horizontal() const;

  // The user dragged the bar by that many pixels (down or right is positive): the target's
  // new size, kept at the minimum or above and given to sur_redimension_possible, is taken
  // when it changed, then sur_deplacement runs. Nothing when disabled or without a target.
  void glisser_par_utilisateur(int distance);
  std::function<void(int& nouvelle_taille)> sur_redimension_possible;
  std::function<void()> sur_deplacement;

 private:
  Controle* cible_ = nullptr;
  int taille_min_ = 30;
};

}  // namespace valdore
