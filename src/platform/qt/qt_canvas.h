// The canvas on Qt: a QPainter drawing on screen, into a PNG picture or into a PDF, at the
// reference resolution of 96 pixels per inch whatever the device; and the text measurer
// that asks the real fonts.
#pragma once

#include "platform/canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPdfWriter;
class QBuffer;

namespace valdore {

// COULEUR_DEFAUT gives an invalid QColor.
QColor vers_qcolor(Couleur c);
// The font at the size that takes its reference size on a device of that resolution
// (logical dots per inch), with the family served by the installed fonts.
QFont vers_qfont(const Police& p, double dpi_appareil = PIXELS_PAR_POUCE);

class CanevasQt : public Canevas {
 public:
  // Draws with the painter on a surface of that size in reference pixels; the painter's device
  // gives the resolution the fonts are scaled for.
  CanevasQt(QPainter& peintre, double largeur, double hauteur);
  ~CanevasQt() override;

  double largeur() const override { return largeur_; }
  double hauteur() const override { return hauteur_; }
  void ecrire(double x, double y, const std::string& texte) override;
  void ligne(double x1, double y1, double x2, double y2) override;
  void rectangle(const Rect& r) override;
  void remplir(const Rect& r) override;
  void cadre(const Rect& r) override;
  void image(const Rect& r, const std::string& chemin) override;
  double largeur_texte(const std::string& texte) const override;
  double hauteur_texte(const std::string& texte) const override;
  // Large texts and stretched pictures drawn from pictures of them made once and kept (for a
  // raster picture, not a PDF): the toolkit keeps no glyphs above some 64 pixels and fills
  // their outlines at each drawing, and stretches a picture anew each time, which a
  // scoreboard repainted many times a second cannot afford.
  void fixer_dessin_en_cache(bool oui) { en_cache_ = oui; }

 private:
  bool ecrire_depuis_image(double x, double y, const QString& texte);
  // A font of the canvas made once: the Qt font and its metrics on the device.
  struct PoliceFaite;
  const PoliceFaite& police_faite() const;
  QPainter& p_;
  double largeur_, hauteur_;
  double dpi_;
  // The fonts made so far (a document writes thousands of cells in a few fonts), the one of
  // the last text, and what the painter holds from the last text written (a line or a frame
  // changes the pen).
  mutable std::vector<std::unique_ptr<PoliceFaite>> polices_;
  mutable const PoliceFaite* derniere_ = nullptr;
  const PoliceFaite* police_posee_ = nullptr;
  Couleur pinceau_texte_ = COULEUR_DEFAUT;
  bool pinceau_texte_pose_ = false;
  bool en_cache_ = false;
};

// A recorded screen kept painted on a picture: each update paints again only the parts that
// changed since the last one (the whole picture at first and when its size changes), so that
// a screen whose stopwatch alone moved costs the stopwatch's box.
class EcranEnCacheQt {
 public:
  // Brings the picture to the recording, at that size in reference pixels times the ratio of
  // device pixels. Returns the part painted again, in reference pixels (empty: nothing
  // changed).
  QRegion mettre_a_jour(const std::vector<TraceDessin>& traces, int largeur, int hauteur,
                        double rapport_pixels = 1.0);
  const QImage& image() const { return image_; }

 private:
  QImage image_;
  std::vector<TraceDessin> precedentes_;
};

// Reads the size of picture files through QImageReader.
class LecteurImagesQt : public LecteurImages {
 public:
  bool taille(const std::string& chemin, int& largeur, int& hauteur) const override;
};

class MesureurTexteQt : public MesureurTexte {
 public:
  double largeur(const Police& p, const std::string& texte) const override;
  double hauteur(const Police& p) const override;
};

// Draws a picture of that size (white at first) and writes it as a PNG file through the safe
// write (the old file stays whole until the new one is complete); false when the file cannot
// be written.
bool ecrire_png(const std::string& chemin, int largeur, int hauteur,
                const std::function<void(Canevas&)>& dessin);

// A PDF document of pages of one size, drawn page by page on its canvas. The document is
// made in memory and written at the end through the safe write.
class DocumentPdf {
 public:
  DocumentPdf(const std::string& chemin, double largeur_cm, double hauteur_cm);
  ~DocumentPdf();
  // False when the file could not be opened for writing.
  bool ouvert() const { return canevas_ != nullptr; }
  Canevas& canevas();
  void nouvelle_page();
  // Ends the document; false when it could not be written.
  bool terminer();

 private:
  std::string chemin_;
  std::unique_ptr<QBuffer> tampon_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> peintre_;
  std::unique_ptr<CanevasQt> canevas_;
};

}  // namespace valdore
