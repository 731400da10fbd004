// The placement of a display station's slide show on its monitor: the share of the monitor
// that the broadcast system's placement text asks for ("top=", "left=", "height=", "width=",
// per cent of the monitor).
#pragma once

#include <string>

namespace valdore {

struct PourcentagesPlacement {
  int haut = 0, gauche = 0, hauteur = 100, largeur = 100;
};

// Each key is sought anywhere in the text; the whole number after it (blanks skipped, an
// optional "-", digits; none reads 0) is held to its bounds: top and left 0..80, height
// 20..100 - top, width 20..100 - left. An absent key keeps its default (0, 0, 100, 100).
PourcentagesPlacement lire_pourcentages_placement(const std::string& placement);

struct RectanglePlacement {
  int haut = 0, gauche = 0, hauteur = 0, largeur = 0;
};

// The rectangle the percentages give on a monitor (its top, left, height and width): the
// top and left rounded down, the height and width up.
RectanglePlacement rectangle_placement(const PourcentagesPlacement& p,
                                       const RectanglePlacement& moniteur);

}  // namespace valdore
