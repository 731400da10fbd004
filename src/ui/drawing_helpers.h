// Helpers for pictures drawn rather than laid out with controls (pool sheets, bracket
// tables, piste graphs): a name written into a width by shortening it letter by letter, a
// text fitted by shrinking its font, and a scrolling bar graph. Sizes are pixels of the
// picture's canvas (96 per inch); texts are measured in the canvas's current font.
#pragma once

#include "platform/image_surface.h"

#include <memory>
#include <string>

namespace valdore {

// Writes (with dessiner) the name, a blank and the first name at (x, y), shortened while the
// text is at least 9 characters long and wider than the width (a width of 0 or less: never):
// one character comes off the end of the name or of the first name, the name when it ends
// with a blank or the first name is empty, the first name when it ends with a blank, else the
// wider of the two; a first name of 3 characters or fewer is never shortened. The text's
// width.
int ecrire_nom_ajuste(SurfaceImage& image, bool dessiner, int x, int y, int largeur,
                      const std::string& nom, const std::string& prenom);
// The same in the colour and in italic (or bold); the font is restored afterwards.
int ecrire_nom_italique(SurfaceImage& image, bool dessiner, int x, int y, Couleur couleur,
                        int largeur, const std::string& nom, const std::string& prenom);
int ecrire_nom_gras(SurfaceImage& image, bool dessiner, int x, int y, Couleur couleur, int largeur,
                    const std::string& nom, const std::string& prenom);

// Writes the text at (x, y), the font shrunk (never below 7 points) while it is wider than
// the width; the font size is restored afterwards. The text's width in the size used.
int ecrire_texte_ajuste(SurfaceImage& image, int x, int y, int largeur, const std::string& texte);

// A hidden copy of the picture at left -200, top 0 (made when copie holds none).
SurfaceImage& copier_image(const SurfaceImage& image, std::unique_ptr<SurfaceImage>& copie);
// The whole picture in the colour.
void remplir_image(SurfaceImage& image, Couleur couleur);
// The picture moved n pixels to the left.
void decaler_image(SurfaceImage& image, int n);
// Scrolls the picture n pixels to the left and draws, in the n-pixel strip on the right
// (white first), a bar of the colour between two heights from the bottom given as
// percentages of the picture's height (in either order); a bar of height 0 is a 1-pixel line
// at the bottom.
void graphe_defilant(SurfaceImage& image, int n, double pourcent1, double pourcent2,
                     Couleur couleur);

// The width, in the picture's current font, of a sample long entry used to size name columns:
// a surname in capitals with a compound and a second first name (27 characters), then the
// nation code for kinds 1 and 3 and a town name of 9 letters for kinds 2 and 3.
int largeur_nom_type(SurfaceImage& image, int genre);
// The sample itself.
std::string nom_type(int genre);

}  // namespace valdore
