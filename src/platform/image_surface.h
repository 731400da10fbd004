// A picture drawn by the program (pool sheets, bracket tables, piste graphs): a surface of
// pixels with its canvas, that can be scrolled and copied. ImageMemoire keeps its pixels in
// plain memory (fills, frames and lines are painted exactly; texts are recorded with their
// box, as the recording canvas does) so that a test reads back what was drawn; the Qt binding
// has one on a QImage that draws real text.
//
// Rectangles cover the pixels from their left and top edges up to, not including, their
// right and bottom edges, as on the desktop toolkit's canvas.
#pragma once

#include "platform/canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace valdore {

class SurfaceImage {
 public:
  virtual ~SurfaceImage() = default;
  virtual int largeur() const = 0;
  virtual int hauteur() const = 0;
  virtual Canevas& canevas() = 0;
  // Moves the whole picture n pixels to the left; the strip uncovered on the right keeps
  // what it showed.
  virtual void decaler(int n) = 0;
  // A new surface of the same kind and size showing the same picture.
  virtual std::unique_ptr<SurfaceImage> nouvelle_copie() const = 0;
  // Takes the size and the picture of the other surface (of the same kind).
  virtual void copier_depuis(const SurfaceImage& source) = 0;
  virtual Couleur pixel(int x, int y) const = 0;

  // Place and visibility of the picture in its window.
  int gauche = 0;
  int haut = 0;
  bool visible = true;
};

class ImageMemoire : public SurfaceImage {
 public:
  ImageMemoire(int largeur, int hauteur, Couleur fond = couleurs::blanc);
  ~ImageMemoire() override;

  int largeur() const override { return largeur_; }
  int hauteur() const override { return hauteur_; }
  Canevas& canevas() override;
  void decaler(int n) override;
  std::unique_ptr<SurfaceImage> nouvelle_copie() const override;
  void copier_depuis(const SurfaceImage& source) override;
  Couleur pixel(int x, int y) const override;

  // The texts written, with their boxes, in order.
  const std::vector<TraceDessin>& textes() const { return textes_; }

 private:
  friend class CanevasImageMemoire;
  void peindre(int x, int y, Couleur c);
  void remplir_pixels(int x1, int y1, int x2, int y2, Couleur c);
  int largeur_, hauteur_;
  std::vector<Couleur> pixels_;
  std::vector<TraceDessin> textes_;
  std::unique_ptr<Canevas> canevas_;
};

}  // namespace valdore
