/*
 * Reads bounded percentages out of a placement text, then scales them to a monitor's rectangle in
 * whole-number arithmetic.
 */
#include "documents/screen_placement.h"

#include <algorithm>
#include <cctype>

namespace valdore {

namespace {

// The percentage after the key, held to [bas, haut]; `defaut` when the key is absent.
int lire_pourcentage(const std::string& t, const std::string& cle, int bas, int haut, int defaut) {
  // The first occurrence counts when a key is repeated.
  const size_t p = t.find(cle);
  if (p == std::string::npos) return defaut;
  size_t i = p + cle.size();
  while (i < t.size() && t[i] == ' ') ++i;
  const bool negatif = i < t.size() && t[i] == '-';
  if (negatif) ++i;
  long n = 0;
  // The cap at each digit keeps a long number from overflowing before it is clamped.
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
    n = std::min(100000L, n * 10 + (t[i] - '0'));
  if (negatif) n = -n;
  return static_cast<int>(std::clamp<long>(n, bas, std::max(bas, haut)));
}

}  // namespace

PourcentagesPlacement lire_pourcentages_placement(const std::string& t) {
  PourcentagesPlacement p;
  p.haut = lire_pourcentage(t, "top=", 0, 80, 0);
  p.gauche = lire_pourcentage(t, "left=", 0, 80, 0);
  // Needs the top already read: top=30 limits a written height to 70.
  p.hauteur = lire_pourcentage(t, "height=", 20, 100 - p.haut, 100);
  p.largeur = lire_pourcentage(t, "width=", 20, 100 - p.gauche, 100);
  return p;
}

RectanglePlacement rectangle_placement(const PourcentagesPlacement& p,
                                       const RectanglePlacement& m) {
  RectanglePlacement r;
  r.haut = p.haut * m.hauteur / 100 + m.haut;
  r.gauche = p.gauche * m.largeur / 100 + m.gauche;
  // Adding 99 rounds up: 33 per cent of 1080 is 356.4, giving 357.
  r.hauteur = (p.hauteur * m.hauteur + 99) / 100;
  r.largeur = (p.largeur * m.largeur + 99) / 100;
  return r;
}

}  // namespace valdore
