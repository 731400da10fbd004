// Drawing helpers on a picture in memory: names shortened into a width, texts fitted by
// their font size, and the scrolling bar graph read back pixel by pixel.
#include "ui/drawing_helpers.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// Text measured at a fixed 10 pixels per character whatever the font, so that the widths
// of the tests are exact; the size of the font scales it.
class MesureurFixe : public MesureurTexte {
 public:
  double largeur(const Police& p, const std::string& t) const override {
    return static_cast<double>(t.size()) * p.taille;
  }
  double hauteur(const Police& p) const override { return p.taille * 1.5; }
};

class Dessin : public ::testing::Test {
 protected:
  void SetUp() override {
    installer_mesureur_texte(&mesureur_);
    image_.canevas().police.taille = 10;
  }
  void TearDown() override { installer_mesureur_texte(nullptr); }
  MesureurFixe mesureur_;
  ImageMemoire image_{200, 50};
};

TEST_F(Dessin, NamesAreShortenedLetterByLetterByTheRules) {
  struct Cas {
    const char* nom;
    const char* prenom;
    int largeur;
    const char* attendu;
  } cas[] = {
      {"DUPONT", "Al", 10, "DUPON Al"},  // 9 characters: shortened once, then under 9
      {"LI", "Anna", 10, "LI Anna"},     // under 9: written whole although too wide
      {"MARTINEZ", "Jean-Baptiste", 150, "MARTINE Jean-Ba"},  // the wider of the two each time
      {"VANDERBERGHE", "Eva", 120, "VANDERBE Eva"},           // a first name of 3 is never cut
      {"DURAND", "", 60, "DURAND"},                           // under 9
      {"DE LA TOUR ", "Pierre", 120, "DE LA Pierre"},  // a name ending with a blank is cut first
      {"ROUX", "Marie ", 70, "ROU Mari"},  // a first name ending with a blank is cut first
      {"LONGUENESSE", "Ange", 0, "LONGUENESSE Ange"},  // no width: never shortened
  };
  for (const Cas& c : cas) {
    ImageMemoire im(300, 20);
    im.canevas().police.taille = 10;
    const int w = ecrire_nom_ajuste(im, true, 5, 2, c.largeur, c.nom, c.prenom);
    ASSERT_EQ(im.textes().size(), 1u);
    EXPECT_EQ(im.textes()[0].texte, c.attendu) << c.nom << " " << c.prenom;
    EXPECT_EQ(w, static_cast<int>(std::string(c.attendu).size()) * 10);
  }
  // Without drawing: only the width.
  EXPECT_EQ(ecrire_nom_ajuste(image_, false, 0, 0, 0, "ABC", "De"), 60);
  EXPECT_TRUE(image_.textes().empty());
}

TEST_F(Dessin, BoldAndItalicNamesRestoreTheFont) {
  Canevas& c = image_.canevas();
  c.police.couleur = couleurs::noir;
  ecrire_nom_gras(image_, true, 0, 0, couleurs::rouge, 0, "NOM", "Prenom");
  ecrire_nom_italique(image_, true, 0, 20, couleurs::bleu, 0, "NOM", "Prenom");
  ASSERT_EQ(image_.textes().size(), 2u);
  EXPECT_TRUE(image_.textes()[0].police.gras);
  EXPECT_EQ(image_.textes()[0].police.couleur, couleurs::rouge);
  EXPECT_TRUE(image_.textes()[1].police.italique);
  EXPECT_FALSE(image_.textes()[1].police.gras);
  EXPECT_FALSE(c.police.gras);
  EXPECT_FALSE(c.police.italique);
  EXPECT_EQ(c.police.couleur, couleurs::noir);
}

TEST_F(Dessin, FittedTextShrinksItsFontButNeverBelowSevenPoints) {
  Canevas& c = image_.canevas();
  c.police.taille = 12;
  // 10 characters at 12 points: 120 pixels into 100: 12 * 100 / 120 = 10 points.
  EXPECT_EQ(ecrire_texte_ajuste(image_, 0, 0, 100, "ABCDEFGHIJ"), 100);
  EXPECT_EQ(image_.textes().back().police.taille, 10);
  // Far too wide: 7 points, still wider than asked.
  EXPECT_EQ(ecrire_texte_ajuste(image_, 0, 0, 20, "ABCDEFGHIJ"), 70);
  EXPECT_EQ(image_.textes().back().police.taille, 7);
  // It fits: the size is kept.
  EXPECT_EQ(ecrire_texte_ajuste(image_, 0, 0, 500, "ABC"), 36);
  EXPECT_EQ(image_.textes().back().police.taille, 12);
  EXPECT_EQ(c.police.taille, 12);
}

TEST_F(Dessin, ScrollingGraphDrawsTheSameBarForEitherOrderOfItsHeights) {
  ImageMemoire a(20, 10), b(20, 10);
  graphe_defilant(a, 2, 20, 70, couleurs::vert);
  graphe_defilant(b, 2, 70, 20, couleurs::vert);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
  // From 2 pixels (20 %) up to 7 (70 %) above the bottom, in the 2-pixel strip on the right.
  for (int y = 0; y < 10; ++y) {
    const bool barre = y >= 3 && y < 8;
    EXPECT_EQ(a.pixel(19, y), barre ? couleurs::vert : couleurs::blanc) << y;
    EXPECT_EQ(a.pixel(18, y), barre ? couleurs::vert : couleurs::blanc) << y;
    EXPECT_EQ(a.pixel(17, y), couleurs::blanc) << y;
  }
  // The next step scrolls the bar two pixels to the left.
  graphe_defilant(a, 2, 0, 0, couleurs::rouge);
  EXPECT_EQ(a.pixel(16, 5), couleurs::vert);
  EXPECT_EQ(a.pixel(18, 5), couleurs::blanc);
  // A bar of height 0 is one line at the bottom.
  EXPECT_EQ(a.pixel(19, 9), couleurs::rouge);
  EXPECT_EQ(a.pixel(19, 8), couleurs::blanc);
  // Equal small heights still give a bar of 2 pixels.
  ImageMemoire c(4, 100);
  graphe_defilant(c, 1, 50, 50, couleurs::bleu);
  EXPECT_EQ(c.pixel(3, 49), couleurs::bleu);
  EXPECT_EQ(c.pixel(3, 48), couleurs::bleu);
  EXPECT_EQ(c.pixel(3, 47), couleurs::blanc);
  EXPECT_EQ(c.pixel(3, 50), couleurs::blanc);
}

TEST_F(Dessin, CopyFillAndScroll) {
  remplir_image(image_, couleurs::jaune);
  image_.canevas().couleur_brosse = couleurs::rouge;
  image_.canevas().remplir({190, 0, 200, 50});
  std::unique_ptr<SurfaceImage> copie;
  SurfaceImage& c = copier_image(image_, copie);
  EXPECT_FALSE(c.visible);
  EXPECT_EQ(c.gauche, -200);
  EXPECT_EQ(c.haut, 0);
  EXPECT_EQ(c.pixel(195, 10), couleurs::rouge);
  decaler_image(image_, 50);
  EXPECT_EQ(image_.pixel(145, 10), couleurs::rouge);
  EXPECT_EQ(image_.pixel(100, 10), couleurs::jaune);
  // The copy is its own picture; a second copy reuses the surface.
  EXPECT_EQ(copie->pixel(145, 10), couleurs::jaune);
  SurfaceImage* avant = copie.get();
  copier_image(image_, copie);
  EXPECT_EQ(copie.get(), avant);
  EXPECT_EQ(copie->pixel(145, 10), couleurs::rouge);
}

TEST_F(Dessin, SampleNameOfTheColumnWidths) {
  EXPECT_EQ(nom_type(0).size(), 27u);
  EXPECT_EQ(largeur_nom_type(image_, 0), 270);
  EXPECT_EQ(largeur_nom_type(image_, 1), 310);  // + " FRA"
  EXPECT_EQ(largeur_nom_type(image_, 2), 370);  // + a town of 9 letters
  EXPECT_EQ(largeur_nom_type(image_, 3), 410);
}

}  // namespace
}  // namespace valdore
