// Documents written as PDF and PNG files and checked with outside tools: qpdf finds the PDF
// sound, pdfinfo reads its page count and the A4 MediaBox, and pdftoppm rasterises its first
// page like the reviewed picture of tests/documents/data (within a small tolerance).
#pragma once

#include "build_paths.h"
#include "documents/document_engine.h"
#include "support/screenshots.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace valdore::essai {

inline std::string sortie_commande(const std::string& commande) {
  std::string r;
  FILE* f = popen((commande + " 2>&1").c_str(), "r");
  if (!f) return r;
  std::array<char, 512> b;
  while (fgets(b.data(), b.size(), f)) r += b.data();
  const int code = pclose(f);
  if (code != 0) r += "\n[exit " + std::to_string(code) + "]";
  return r;
}

// The share of pixels whose colour differs by more than 48 in a channel.
inline double ecart_images(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1.0;
  long differents = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
          std::abs(qBlue(p) - qBlue(q)) > 48)
        ++differents;
    }
  return static_cast<double>(differents) / (a.width() * a.height());
}

// Checks a PDF file written by the program: sound for qpdf, of that many A4 pages for
// pdfinfo, and its first page rasterised at 48 dots per inch like the reviewed picture
// documents/data/<nom>_page.png (its picture left beside the PDF).
inline void verifier_fichier_pdf(const std::string& pdf, const std::string& nom, int pages) {
  const std::string qpdf = sortie_commande("qpdf --check '" + pdf + "'");
  EXPECT_NE(qpdf.find("No syntax or stream encoding errors"), std::string::npos) << qpdf;
  const std::string info = sortie_commande("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos)
      << info;
  EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
  const std::string base = essai::dossier_sortie() + "/" + nom + "_page";
  sortie_commande("pdftoppm -r 48 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + base + "'");
  QImage page(QString::fromStdString(base + ".png"));
  EXPECT_FALSE(page.isNull()) << base;
  const std::string revue =
      std::string(VALDORE_TEST_DATA_DIR) + "/documents/data/" + nom + "_page.png";
  QImage reference(QString::fromStdString(revue));
  EXPECT_FALSE(reference.isNull()) << revue;
  EXPECT_LT(ecart_images(page.convertToFormat(QImage::Format_RGB32),
                         reference.convertToFormat(QImage::Format_RGB32)),
            0.01)
      << nom;
}

// Writes the open document as PDF and PNG and checks them; the PDF's path.
inline std::string verifier_pdf(const std::string& nom) {
  MoteurDocument& m = moteur_documents();
  const std::string dossier = essai::dossier_sortie();
  const std::string pdf = dossier + "/" + nom + ".pdf";
  const std::string png = dossier + "/" + nom + ".png";
  std::filesystem::remove(pdf);
  EXPECT_TRUE(m.ecrire_pdf(pdf)) << nom;
  EXPECT_TRUE(m.ecrire_png(png, 1)) << nom;
  verifier_fichier_pdf(pdf, nom, m.nbpages);
  QImage image(QString::fromStdString(png));
  EXPECT_EQ(image.width(), m.largeur_image());
  return pdf;
}

}  // namespace valdore::essai
