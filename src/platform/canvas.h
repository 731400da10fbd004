// The one drawing interface: documents, piste screens and pictures draw on a Canevas, in
// reference pixels (96 per inch) or in centimetres. Like the desktop toolkit's canvas it keeps
// a font, a pen (lines and frames) and a brush (fills); text drawn with a solid brush gets
// its background filled with the brush colour, as there.
//
// The Qt binding draws on screen, into a PDF and into a PNG; CanevasEnregistreur keeps what
// was drawn so that a test reads it back.
#pragma once

#include "platform/colours_fonts.h"

#include <string>
#include <vector>

namespace valdore {

class Canevas {
 public:
  virtual ~Canevas() = default;

  Police police;
  Couleur couleur_pinceau = couleurs::noir;
  int epaisseur_pinceau = 1;
  Couleur couleur_brosse = couleurs::blanc;
  bool brosse_pleine = true;  // false: texts and rectangles leave their background alone

  // Size of the drawing surface in reference pixels.
  virtual double largeur() const = 0;
  virtual double hauteur() const = 0;

  // Writes a text with its top-left corner at (x, y).
  virtual void ecrire(double x, double y, const std::string& texte) = 0;
  virtual void ligne(double x1, double y1, double x2, double y2) = 0;
  // A rectangle framed with the pen and, with a solid brush, filled with it.
  virtual void rectangle(const Rect& r) = 0;
  // Fills with the brush colour (whatever the brush style).
  virtual void remplir(const Rect& r) = 0;
  // A one-pixel frame in the brush colour.
  virtual void cadre(const Rect& r) = 0;

  // Draws the picture file (JPEG, PNG, BMP) stretched into the rectangle; nothing when the
  // file cannot be read. The recording canvas keeps the path; the Qt canvas draws it.
  virtual void image(const Rect& r, const std::string& chemin) {}

  // Size of a text in the current font (the installed text measurer unless the canvas knows
  // its own device better).
  virtual double largeur_texte(const std::string& texte) const;
  virtual double hauteur_texte(const std::string& texte) const;

  // The same in centimetres.
  void ecrire_cm(double x, double y, const std::string& t) {
    ecrire(cm_en_pixels(x), cm_en_pixels(y), t);
  }
  void ligne_cm(double x1, double y1, double x2, double y2) {
    ligne(cm_en_pixels(x1), cm_en_pixels(y1), cm_en_pixels(x2), cm_en_pixels(y2));
  }
  void rectangle_cm(const Rect& r) { rectangle(en_pixels(r)); }
  void remplir_cm(const Rect& r) { remplir(en_pixels(r)); }
  void cadre_cm(const Rect& r) { cadre(en_pixels(r)); }
  double largeur_texte_cm(const std::string& t) const { return pixels_en_cm(largeur_texte(t)); }
  static Rect en_pixels(const Rect& cm) {
    return {cm_en_pixels(cm.gauche), cm_en_pixels(cm.haut), cm_en_pixels(cm.droite),
            cm_en_pixels(cm.bas)};
  }
};

// One drawing operation as CanevasEnregistreur keeps it.
struct TraceDessin {
  enum class Genre : uint8_t { texte, ligne, rectangle, remplissage, cadre, image };
  Genre genre;
  Rect rect;          // text: its box (top-left where written, measured size); line: its ends
  std::string texte;  // image: the picture's path
  Police police;
  Couleur pinceau = couleurs::noir;
  int epaisseur = 1;
  Couleur brosse = couleurs::blanc;
  bool brosse_pleine = true;
  bool operator==(const TraceDessin&) const = default;
};

// The part of the surface that an operation may touch: its box widened by the pen's width and,
// for a text, by the glyphs that reach past the measured box (slanted and bold letters).
Rect etendue_trace(const TraceDessin& t);
// The parts of the surface that may differ between two recordings of one screen: the reaches
// of the operations outside the longest run of operations common to both, matched in their
// order. Empty when both recordings are the same; a screen painted again from the first
// recording's picture, only inside these parts, is the second recording's picture.
std::vector<Rect> zones_changees(const std::vector<TraceDessin>& avant,
                                 const std::vector<TraceDessin>& apres);

class CanevasEnregistreur : public Canevas {
 public:
  CanevasEnregistreur(double largeur, double hauteur) : largeur_(largeur), hauteur_(hauteur) {}

  double largeur() const override { return largeur_; }
  double hauteur() const override { return hauteur_; }
  void ecrire(double x, double y, const std::string& texte) override;
  void ligne(double x1, double y1, double x2, double y2) override;
  void rectangle(const Rect& r) override;
  void remplir(const Rect& r) override;
  void cadre(const Rect& r) override;
  void image(const Rect& r, const std::string& chemin) override;

  const std::vector<TraceDessin>& traces() const { return traces_; }
  // The texts written, in order.
  std::vector<std::string> textes() const;
  // The first text operation with exactly that text, or nullptr.
  const TraceDessin* trouver_texte(const std::string& texte) const;
  void effacer() { traces_.clear(); }

 private:
  TraceDessin trace(TraceDessin::Genre g, const Rect& r) const;
  double largeur_, hauteur_;
  std::vector<TraceDessin> traces_;
};

// The pixel size of a picture file, read without drawing it: the Qt binding installs a
// reader of the real files; until then no picture can be read (false).
class LecteurImages {
 public:
  virtual ~LecteurImages() = default;
  virtual bool taille(const std::string& chemin, int& largeur, int& hauteur) const { return false; }
};
const LecteurImages& lecteur_images();
// Installs a reader (nullptr: back to the one that reads nothing). The caller keeps it alive.
void installer_lecteur_images(const LecteurImages* l);

// Draws again on a canvas what a recording canvas kept, in order, with the font, pen and
// brush of each operation (a page drawn once is shown as often as the screen asks).
void rejouer(const std::vector<TraceDessin>& traces, Canevas& c);
// The same for the operations whose reach meets one of the zones only (the caller limits the
// canvas to the zones).
void rejouer_zones(const std::vector<TraceDessin>& traces, const std::vector<Rect>& zones,
                   Canevas& c);

}  // namespace valdore
