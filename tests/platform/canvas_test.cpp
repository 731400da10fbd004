/*
 * Checks drawing from its units up to the files it produces: colours, fonts and lengths first,
 * then a canvas that records its calls, then PNG and PDF output read back from disk. A canvas
 * carries its state (brush, pen, font) in public fields, and a drawing call uses the values they
 * hold at that moment, so the order of assignments and calls matters throughout. Coordinates are
 * pixels, or centimetres in the methods ending in _cm.
 */
#include "platform/canvas.h"
#include "platform/os.h"
#include "platform/qt/qt_canvas.h"
#include "support/screenshots.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace valdore {
namespace {

TEST(Couleurs, BlueGreenRedIntegersAsStoredFilesHoldThem) {
  EXPECT_EQ(couleur_rvb(255, 0, 0), couleurs::rouge);
  EXPECT_EQ(couleur_rvb(0, 0, 128), couleurs::marine);
  // Red is the lowest byte and blue the highest, the reverse of the usual web notation: 0x123456
  // has red 0x56, green 0x34 and blue 0x12.
  EXPECT_EQ(rouge_de(0x123456), 0x56);
  EXPECT_EQ(vert_de(0x123456), 0x34);
  EXPECT_EQ(bleu_de(0x123456), 0x12);
  const QColor q = vers_qcolor(0x800000);  // navy, the display station's default screen colour
  EXPECT_EQ(q, QColor(0, 0, 128));
  // The default colour is no real colour, so it becomes an invalid QColor and not black.
  EXPECT_FALSE(vers_qcolor(COULEUR_DEFAUT).isValid());
}

TEST(Polices, DocumentFamiliesAreServedByTheLiberationFonts) {
  // The lookup ignores case, and a family without a replacement, such as Tahoma, comes back
  // unchanged.
  struct Cas {
    const char* demande;
    const char* servie;
  } cas[] = {{"Times New Roman", "Liberation Serif"},
             {"arial", "Liberation Sans"},
             {"COURIER NEW", "Liberation Mono"},
             {"Tahoma", "Tahoma"}};
  for (const auto& c : cas) EXPECT_EQ(famille_systeme(c.demande), c.servie) << c.demande;
  // The installed fonts really serve them, with the metrics of the fixed-pitch family.
  for (const char* f : {"Times New Roman", "Arial", "Courier New"})
    EXPECT_EQ(QFontInfo(vers_qfont(Police{f, 12})).family().toStdString(), famille_systeme(f)) << f;
  MesureurTexteQt m;
  Police mono{"Courier New", 10};
  // In a fixed-pitch font four narrow letters are as wide as four wide ones; the proportional font
  // below must differ, which shows that real metrics are measured.
  EXPECT_DOUBLE_EQ(m.largeur(mono, "iiii"), m.largeur(mono, "MMMM"));
  Police sans{"Arial", 10};
  EXPECT_LT(m.largeur(sans, "iiii"), m.largeur(sans, "MMMM"));
}

TEST(Unites, CentimetresAtTheReferenceResolution) {
  // The reference is 96 pixels to the inch: 2.54 cm is one inch, and so are 72 points.
  EXPECT_DOUBLE_EQ(cm_en_pixels(2.54), 96.0);
  EXPECT_DOUBLE_EQ(pixels_en_cm(96.0), 2.54);
  EXPECT_DOUBLE_EQ(points_en_pixels(72), 96.0);
  // A 12-point font measures the same whatever the device's resolution.
  MesureurTexteQt m;
  // 12 points are 16 pixels at 96 to the inch. The bounds leave room for the line spacing of the
  // font that serves Arial.
  const double h = m.hauteur(Police{"Arial", 12});
  EXPECT_GT(h, 14);
  EXPECT_LT(h, 22);
}

TEST(CanevasEnregistreur, KeepsWhatWasDrawnWithTheStateAtThatTime) {
  CanevasEnregistreur c(800, 600);
  c.police = Police{"Arial", 14, true};
  c.police.couleur = couleurs::blanc;
  c.ecrire(10, 20, "DUPONT Jean");
  c.couleur_brosse = couleurs::rouge;
  c.remplir(Rect{0, 0, 100, 50});
  c.couleur_pinceau = couleurs::bleu;
  c.epaisseur_pinceau = 3;
  c.ligne_cm(0, 0, 2.54, 2.54);
  c.brosse_pleine = false;
  c.rectangle_cm(Rect{1, 1, 2, 3});

  // Four drawing calls leave four traces; the changes of brush, pen and font between them leave
  // none.
  ASSERT_EQ(c.traces().size(), 4u);
  const TraceDessin* t = c.trouver_texte("DUPONT Jean");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->rect.gauche, 10);
  EXPECT_EQ(t->rect.haut, 20);
  EXPECT_NEAR(t->rect.largeur(), c.largeur_texte("DUPONT Jean"), 1e-9);
  EXPECT_TRUE(t->police.gras);
  EXPECT_EQ(t->police.couleur, couleurs::blanc);
  EXPECT_EQ(c.traces()[1].genre, TraceDessin::Genre::remplissage);
  // The brush was red for this call; each trace keeps its own copy of the state.
  EXPECT_EQ(c.traces()[1].brosse, couleurs::rouge);
  EXPECT_EQ(c.traces()[2].rect, (Rect{0, 0, 96, 96}));
  EXPECT_EQ(c.traces()[2].epaisseur, 3);
  EXPECT_FALSE(c.traces()[3].brosse_pleine);
  // Centimetres are recorded as pixels: 3 cm is about 113.39.
  EXPECT_NEAR(c.traces()[3].rect.bas, cm_en_pixels(3), 1e-9);
  EXPECT_EQ(c.textes(), std::vector<std::string>{"DUPONT Jean"});
}

TEST(CanevasQt, PngHasTheColoursAndTextWhereTheyWereDrawn) {
  const std::string chemin = essai::dossier_sortie() + "/canvas_colours.png";
  ASSERT_TRUE(ecrire_png(chemin, 200, 100, [](Canevas& c) {
    c.couleur_brosse = 0x0000FF;  // red in the stored blue-green-red form
    // The left half is red over its full height and the right half blue down to 50, which leaves
    // the lower right quarter for the text.
    c.remplir(Rect{0, 0, 100, 100});
    c.couleur_brosse = 0xFF0000;  // blue
    c.remplir(Rect{100, 0, 200, 50});
    // Without this the text would get a background in the current blue brush, as the next test
    // shows for a solid brush.
    c.brosse_pleine = false;
    c.police = Police{"Arial", 16};
    c.ecrire(110, 60, "Wg");
  }));
  QImage i(QString::fromStdString(chemin));
  ASSERT_FALSE(i.isNull());
  EXPECT_EQ(i.size(), QSize(200, 100));
  EXPECT_EQ(QColor(i.pixel(50, 50)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(i.pixel(150, 25)), QColor(0, 0, 255));
  // Black text below the blue strip, on white.
  bool sombre = false;
  // The exact pixels depend on the font, so one dark pixel in the area where the text starts is
  // enough.
  for (int x = 110; x < 150; ++x)
    for (int y = 60; y < 90; ++y) sombre |= qGray(i.pixel(x, y)) < 100;
  EXPECT_TRUE(sombre);
  // A corner that nothing was drawn on: the image starts out white.
  EXPECT_EQ(QColor(i.pixel(190, 95)), QColor(255, 255, 255));
}

TEST(CanevasQt, TextWithASolidBrushGetsItsBackgroundFilled) {
  const std::string chemin = essai::dossier_sortie() + "/canvas_opaque_text.png";
  ASSERT_TRUE(ecrire_png(chemin, 100, 40, [](Canevas& c) {
    c.couleur_brosse = couleurs::jaune;
    c.ecrire(0, 0, "   ");  // blanks: only the background shows
  }));
  QImage i(QString::fromStdString(chemin));
  EXPECT_EQ(QColor(i.pixel(2, 2)), QColor(255, 255, 0));
}

TEST(CanevasQt, PdfPagesAreWritten) {
  const std::string chemin = essai::dossier_sortie() + "/canvas_pages.pdf";
  {
    // The document lives in its own block, so it is finished and destroyed before the file is
    // read.
    DocumentPdf pdf(chemin, 21.0, 29.7);
    ASSERT_TRUE(pdf.ouvert());
    EXPECT_NEAR(pdf.canevas().largeur(), cm_en_pixels(21.0), 1e-9);
    pdf.canevas().ecrire_cm(2, 2, "Page 1");
    pdf.nouvelle_page();
    pdf.canevas().rectangle_cm(Rect{2, 2, 10, 5});
    EXPECT_TRUE(pdf.terminer());
  }
  auto contenu = lire_fichier(chemin);
  ASSERT_TRUE(contenu.has_value());
  EXPECT_EQ(contenu->rfind("%PDF", 0), 0u);
  // The page tree of a PDF gives its number of pages as /Count: the first page and the one from
  // nouvelle_page.
  EXPECT_NE(contenu->find("/Count 2"), std::string::npos);

  // A path that cannot be created is reported by ouvert, and finishing such a document fails too
  // and does not pretend that a file was written.
  DocumentPdf impossible("/nonexistent-folder/x.pdf", 10, 10);
  EXPECT_FALSE(impossible.ouvert());
  EXPECT_FALSE(impossible.terminer());
}

}  // namespace
}  // namespace valdore
