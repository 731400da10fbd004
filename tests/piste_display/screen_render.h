// Painting a piste state into a picture, and comparing two pictures within a tolerance.
#pragma once

#include "piste_display/piste_screen.h"
#include "platform/qt/qt_canvas.h"
#include "support/temp_folder.h"

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace valdore::essai {

inline std::string donnees_piste() { return VALDORE_DONNEES_PISTE; }

inline void installer_lecteur_images_essai() {
  static LecteurImagesQt lecteur;
  installer_lecteur_images(&lecteur);
}

// The screen as the display program paints it in the mode ("C", "L", "O").
inline QImage rendre_ecran(EtatPiste& etat, ReglagesPiste& r, int l, int h) {
  EcranMemorise e(l, h);
  TAffichagePiste a(etat, r);
  a.SetCanvas(&e);
  a.Dimensionner(l, h);
  if (r.mode_affichage == "O")
    a.AfficherLogo();
  else
    a.Afficher();
  DossierTemporaire d;
  const std::string f = d / "ecran.png";
  ecrire_png(f, l, h, [&](Canevas& c) { rejouer(e.traces(), c); });
  return QImage(QString::fromStdString(f)).convertToFormat(QImage::Format_RGB32);
}

// The share of pixels whose colour differs by more than 48 in some channel.
inline double part_differente(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 1.0;
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p(a.pixel(x, y)), q(b.pixel(x, y));
      if (std::abs(p.red() - q.red()) > 48 || std::abs(p.green() - q.green()) > 48 ||
          std::abs(p.blue() - q.blue()) > 48)
        ++n;
    }
  return double(n) / (double(a.width()) * a.height());
}

inline bool meme_couleur(const QImage& i, int x, int y, int r, int g, int b) {
  const QColor c(i.pixel(x, y));
  return std::abs(c.red() - r) < 16 && std::abs(c.green() - g) < 16 && std::abs(c.blue() - b) < 16;
}

}  // namespace valdore::essai
