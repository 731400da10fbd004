// A number typed at a dialog of the pools (number of pools, qualifiers by index, the size
// from which pools are doubled, pistes per pool): asked through the interaction port until
// it lies in its range or the user cancels. A number outside the range is refused with a
// message that names what was asked and the range allowed, then asked again.
#pragma once

#include <string>

namespace valdore {

// Asks `invite` starting at `valeur`; true with `valeur` in minimum..maximum, false when the
// user cancelled (`valeur` then holds what was typed last). `nom` names the number in the
// refusal ("Number of pools: the number must lie between 1 and 10").
bool lire_entier_entre(const std::string& invite, const std::string& nom, int& valeur, int minimum,
                       int maximum);

// The refusal's text for a number outside minimum..maximum.
std::string texte_hors_bornes(const std::string& nom, int minimum, int maximum);

}  // namespace valdore
