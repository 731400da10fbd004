// The bracket image of one series of tables, as the tables window shows it: the shown tables
// side by side, each match in a box coloured by its state with the competitors' names and
// affiliations, the scores and referees of the matches fenced, the match numbers, times and
// pistes, and the small clickable icons (enter the result, the relay order, lock or verify,
// the table menu, more or fewer tables, reduce, adjust, expand).
//
// The image is kept as the list of its drawing operations (its clean copy: highlights are
// drawn over it and vanish when it is painted again), with the icon zones and match zones
// that the window's clicks, search and highlights use. Its operations are sorted into
// horizontal bands of at most HAUTEUR_BANDE pixels, so that no painted surface exceeds the
// toolkit's size limits and a band is painted from its own operations only.
//
// dessiner_tableaux reads the tables through the tables engine (get_tableau) and never
// changes them.
#pragma once

#include "platform/canvas.h"
#include "platform/colours_fonts.h"

#include <string>
#include <vector>

namespace valdore {

// The tables of a series that the image shows: hidden on the left, shown, hidden on the right.
struct FenetreSuite {
  int gauche = 0, montres = 0, droite = 0;
  bool operator==(const FenetreSuite&) const = default;
};

// A clickable icon: its rectangle (borders included), its kind (edit, ordre, bloque, choix1,
// reduire, etendre, ajuster, plus, moins) and argument (a match code, a table name, gauche or
// droite, or nothing).
struct ZoneIcone {
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
  std::string genre, argument;
  bool contient(int x, int y) const {
    return x >= gauche && x <= gauche + largeur && y >= haut && y <= haut + hauteur;
  }
};

// The box of a match, with the match's code.
struct ZoneMatch {
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
  std::string code;
};

// How the image is drawn: the window font, the affiliation level beside names (1 to 6), and
// what the station may do (a display station or a web sender gets no match icons, an
// auxiliary station no table menus and no lock it may click).
struct OptionsImage {
  Police police;
  int niveau_affiliation = 1;
  bool icones_matchs = true;
  bool auxiliaire = false;
  bool menus_tableaux = true;
};

constexpr int HAUTEUR_BANDE = 4096;

class ImageSuite {
 public:
  int largeur = 0, hauteur = 0;
  // What dessiner_tableaux keeps between two drawings of the series.
  FenetreSuite fenetre;
  bool fenetre_definie = false;
  bool reduit = false;
  // The drawing, in order, and the zones recorded while drawing.
  std::vector<TraceDessin> traces;
  std::vector<ZoneIcone> icones;
  std::vector<ZoneMatch> matchs;

  // The number of bands (at least 1) and the operations that touch each.
  int nb_bandes() const { return static_cast<int>(bandes_.size()); }
  // Paints band b (its top at b × HAUTEUR_BANDE) on a canvas whose origin is the band's top.
  void peindre_bande(int b, Canevas& c) const;
  // The zone of a match code, or nullptr.
  const ZoneMatch* zone_de(const std::string& code) const;
  // Sorts the operations into bands (dessiner_tableaux does it at the end of each drawing).
  void ranger_en_bandes();

 private:
  std::vector<std::vector<int>> bandes_;
};

// Draws the image of the series whose row in the series grid is `suite` (from 1). Modes: −1
// keep the stored window and reduced flag, 0 expand, 1 reduce, 2 reduce when every table is
// empty or finished or when already reduced, 3 adjust to the tables in progress. False when
// the series has no active table (the image is then left empty).
bool dessiner_tableaux(ImageSuite& image, int suite, int mode, const OptionsImage& options);

// The window of a series after a click on plus or moins (argument gauche or droite) over n
// tables: one more or one fewer table on that side; any other case unchanged.
FenetreSuite changer_fenetre(const FenetreSuite& f, const std::string& genre,
                             const std::string& cote);

// The running total of the drawing time, in milliseconds, kept for diagnosis.
long long temps_dessin_total_ms();

}  // namespace valdore
