/*
 * Keeps one replaceable function that opens the match entry window, so callers depend on this slot
 * and not on the window; while it is empty, a request returns at once.
 */
#include "tables/match_entry_seam.h"

#include "base/seams.h"

namespace valdore {

namespace {
OuvertureSaisieMatch& ouverture_installee() {
  static OuvertureSaisieMatch o;
  return o;
}
}  // namespace

void saisir_match(Alo* sorte, bool cartons_seuls, const std::string& code) {
  if (ouverture_installee()) ouverture_installee()(sorte, cartons_seuls, code);
}

void installer_saisie_match(OuvertureSaisieMatch ouverture) {
  // Must come before the move, which leaves the argument's state unspecified.
  noter_couture("installer_saisie_match", static_cast<bool>(ouverture));
  ouverture_installee() = std::move(ouverture);
}

[[maybe_unused]] const bool instantane_saisie_match = enregistrer_instantane_couture(
    "installer_saisie_match", instantane_stockage(&ouverture_installee));

}  // namespace valdore
