/*
 * Keeps one replaceable builder: installing overwrites the previous one, and an empty one makes
 * the preparation do nothing.
 */
#include "entities/piste_table_seam.h"

#include "base/seams.h"

#include <utility>

namespace valdore {

namespace {
PreparateurFenetrePistes& preparateur() {
  static PreparateurFenetrePistes p;
  return p;
}
[[maybe_unused]] const bool instantane_preparateur = enregistrer_instantane_couture(
    "installer_fenetre_table_pistes", instantane_stockage(&preparateur));
}  // namespace

void installer_fenetre_table_pistes(PreparateurFenetrePistes p) {
  // Noted before the move, which may leave p empty.
  noter_couture("installer_fenetre_table_pistes", static_cast<bool>(p));
  preparateur() = std::move(p);
}

void preparer_fenetre_pistes(TFicheEntites& t) {
  if (preparateur()) preparateur()(t);
}

}  // namespace valdore
