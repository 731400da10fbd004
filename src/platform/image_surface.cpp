/*
 * Paints fills, frames and lines into an array of colours in memory, stored row by row, and
 * records texts as traces instead of drawing their letters. Drawing calls enter through the
 * canvas, which floors coordinates to whole pixels and hands them to the image's two painting
 * methods, where clipping takes place. Scrolling and copying act on the pixels and the text traces
 * together, so that both keep describing the same picture.
 */
#include "platform/image_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace valdore {

// Holds the image by reference and reaches its private members as a friend. The image owns this
// canvas, so the reference lasts as long as the canvas does.
class CanevasImageMemoire : public Canevas {
 public:
  explicit CanevasImageMemoire(ImageMemoire& image) : image_(image) {}
  double largeur() const override { return image_.largeur_; }
  double hauteur() const override { return image_.hauteur_; }

  void ecrire(double x, double y, const std::string& texte) override {
    TraceDessin t;
    t.genre = TraceDessin::Genre::texte;
    t.rect = {x, y, x + largeur_texte(texte), y + hauteur_texte(texte)};
    t.texte = texte;
    t.police = police;
    t.pinceau = couleur_pinceau;
    t.brosse = couleur_brosse;
    t.brosse_pleine = brosse_pleine;
    // The background is filled while t still holds its box, since the trace is moved away on the
    // next line.
    if (brosse_pleine) remplir(t.rect);
    image_.textes_.push_back(std::move(t));
  }

  void ligne(double x1, double y1, double x2, double y2) override {
    // Bresenham, the last point excluded as on the desktop toolkit's canvas.
    int xa = static_cast<int>(std::floor(x1)), ya = static_cast<int>(std::floor(y1));
    const int xb = static_cast<int>(std::floor(x2)), yb = static_cast<int>(std::floor(y2));
    const int dx = std::abs(xb - xa), dy = -std::abs(yb - ya);
    const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
    // err weighs the two axes to choose each step. From (0,0) to (3,1), dx is 3, dy is -1 and err
    // starts at 2; the loop paints (0,0), (1,0) and (2,1), then stops on reaching (3,1). Equal end
    // points paint nothing.
    int err = dx + dy;
    while (xa != xb || ya != yb) {
      image_.peindre(xa, ya, couleur_pinceau);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        xa += sx;
      }
      if (e2 <= dx) {
        err += dx;
        ya += sy;
      }
    }
  }

  void rectangle(const Rect& r) override {
    const int x1 = px(r.gauche), y1 = px(r.haut), x2 = px(r.droite), y2 = px(r.bas);
    if (brosse_pleine) image_.remplir_pixels(x1, y1, x2, y2, couleur_brosse);
    // The frame comes after the fill because it covers the outermost pixels of the same rectangle.
    encadrer(x1, y1, x2, y2, couleur_pinceau);
  }

  void remplir(const Rect& r) override {
    image_.remplir_pixels(px(r.gauche), px(r.haut), px(r.droite), px(r.bas), couleur_brosse);
  }

  void cadre(const Rect& r) override {
    encadrer(px(r.gauche), px(r.haut), px(r.droite), px(r.bas), couleur_brosse);
  }

 private:
  // Floor, unlike a plain cast, sends -0.5 to -1, so a point just left of the image is clipped
  // instead of landing in column 0.
  static int px(double v) { return static_cast<int>(std::floor(v)); }
  void encadrer(int x1, int y1, int x2, int y2, Couleur c) {
    // Without this test an empty rectangle would still get edges one pixel thick.
    if (x2 <= x1 || y2 <= y1) return;
    image_.remplir_pixels(x1, y1, x2, y1 + 1, c);
    image_.remplir_pixels(x1, y2 - 1, x2, y2, c);
    image_.remplir_pixels(x1, y1, x1 + 1, y2, c);
    image_.remplir_pixels(x2 - 1, y1, x2, y2, c);
  }
  ImageMemoire& image_;
};

ImageMemoire::ImageMemoire(int largeur, int hauteur, Couleur fond)
    : largeur_(std::max(0, largeur)),
      hauteur_(std::max(0, hauteur)),
      pixels_(static_cast<size_t>(largeur_) * static_cast<size_t>(hauteur_), fond) {}

ImageMemoire::~ImageMemoire() = default;

Canevas& ImageMemoire::canevas() {
  // Made on first use and then kept, so pen, brush and font settings last from one call to the
  // next.
  if (!canevas_) canevas_ = std::make_unique<CanevasImageMemoire>(*this);
  return *canevas_;
}

void ImageMemoire::peindre(int x, int y, Couleur c) {
  if (x < 0 || y < 0 || x >= largeur_ || y >= hauteur_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(largeur_) + static_cast<size_t>(x)] = c;
}

void ImageMemoire::remplir_pixels(int x1, int y1, int x2, int y2, Couleur c) {
  // Clipping first keeps every index in range: with a width of 10, columns -3 to 20 become 0 to
  // 10. A rectangle wholly outside leaves an empty loop.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, largeur_);
  y2 = std::min(y2, hauteur_);
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      pixels_[static_cast<size_t>(y) * static_cast<size_t>(largeur_) + static_cast<size_t>(x)] = c;
}

void ImageMemoire::decaler(int n) {
  if (n <= 0 || largeur_ == 0) return;
  n = std::min(n, largeur_);
  for (int y = 0; y < hauteur_; ++y) {
    Couleur* ligne = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(largeur_);
    // The ranges overlap, which a forward copy allows because the target starts before the source.
    // With a width of 10 and n at 3, columns 3 to 9 move to 0 to 6, and 7 to 9 stay as they were.
    std::copy(ligne + n, ligne + largeur_, ligne);
  }
  for (TraceDessin& t : textes_) {
    t.rect.gauche -= n;
    t.rect.droite -= n;
  }
}

std::unique_ptr<SurfaceImage> ImageMemoire::nouvelle_copie() const {
  auto c = std::make_unique<ImageMemoire>(largeur_, hauteur_);
  c->copier_depuis(*this);
  return c;
}

void ImageMemoire::copier_depuis(const SurfaceImage& source) {
  if (auto* m = dynamic_cast<const ImageMemoire*>(&source)) {
    largeur_ = m->largeur_;
    hauteur_ = m->hauteur_;
    pixels_ = m->pixels_;
    textes_ = m->textes_;
    return;
  }
  // A surface of another kind is read pixel by pixel through its public interface, which gives no
  // texts, so the old traces are dropped.
  largeur_ = source.largeur();
  hauteur_ = source.hauteur();
  pixels_.assign(static_cast<size_t>(largeur_) * static_cast<size_t>(hauteur_), couleurs::blanc);
  textes_.clear();
  for (int y = 0; y < hauteur_; ++y)
    for (int x = 0; x < largeur_; ++x) peindre(x, y, source.pixel(x, y));
}

Couleur ImageMemoire::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= largeur_ || y >= hauteur_) return COULEUR_DEFAUT;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(largeur_) + static_cast<size_t>(x)];
}

}  // namespace valdore
