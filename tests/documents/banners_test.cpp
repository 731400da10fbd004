// The nation flags of the list cells (a picture of the flags folder at its fixed aspect
// ratio, framed), and the banners of the page header and footer: scaled to the page width at most 4
// cm high, or at their own pixel size; centred unless placed left or right; a white band behind the
// top banner unless the model says not; no room taken when the picture cannot be read.
#include "document_fixture.h"
#include "platform/qt/qt_canvas.h"
#include "support/screenshots.h"

#include <QColor>
#include <QImage>

#include <filesystem>

namespace valdore {
namespace {

class BannieresEssai : public essai::DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    installer_lecteur_images(&lecteur_);
    image_ = essai::dossier_sortie() + "/banniere_essai.png";
    QImage i(1200, 300, QImage::Format_RGB32);
    i.fill(QColor(20, 60, 160));
    ASSERT_TRUE(i.save(QString::fromStdString(image_)));
    tireurs(10);
  }
  void TearDown() override {
    installer_lecteur_images(nullptr);
    DocumentsEssai::TearDown();
  }
  const TraceDessin* image_dessinee() {
    for (const TraceDessin& t : moteur().page_montree().traces())
      if (t.genre == TraceDessin::Genre::image) return &t;
    return nullptr;
  }
  LecteurImagesQt lecteur_;
  std::string image_;
};

TEST_F(BannieresEssai, AWideBannerIsScaledToFourCentimetresHighAndCentred) {
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, StrToChaine(image_), StrToSym("banniereHaute"));
  services_documents().document_new(modele);
  const TraceDessin* t = image_dessinee();
  ASSERT_NE(t, nullptr);
  MoteurDocument& m = moteur();
  EXPECT_NEAR(t->rect.hauteur(), m.cmtopix(4.0), 2);
  EXPECT_NEAR(t->rect.largeur(), m.cmtopix(16.0), 2);
  EXPECT_NEAR(t->rect.gauche, m.cmtopix(2.0), 2);
  // A page with a top banner starts at its top edge.
  EXPECT_EQ(t->rect.haut, 0);
  // The white band behind it comes first, across the page.
  const auto& traces = m.page_montree().traces();
  const auto it = std::find_if(traces.begin(), traces.end(), [](const TraceDessin& d) {
    return d.genre == TraceDessin::Genre::image;
  });
  ASSERT_NE(it, traces.begin());
  EXPECT_EQ(std::prev(it)->genre, TraceDessin::Genre::remplissage);
  EXPECT_EQ(std::prev(it)->brosse, couleurs::blanc);
  // The header lines start below it.
  EXPECT_GT(m.page_montree().trouver_texte("Challenge de Valdore")->rect.haut, t->rect.bas);
}

TEST_F(BannieresEssai, PlacesSizesAndTheMissingPicture) {
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, StrToChaine(image_), StrToSym("banniereBasse"));
  put_prop(modele, StrToChaine("1"), StrToSym("TqBanniere2"));
  put_prop(modele, StrToChaine("D"), StrToSym("posiBanniere2"));
  services_documents().document_new(modele);
  const TraceDessin* t = image_dessinee();
  ASSERT_NE(t, nullptr);
  MoteurDocument& m = moteur();
  // At its own pixels, right-aligned on the page.
  EXPECT_NEAR(t->rect.largeur(), 1200, 2);
  EXPECT_NEAR(t->rect.droite, m.cmtopix(m.largeur_page), 2);
  // A banner whose file does not exist takes no room and draws nothing: the first header
  // line stands 0.4 cm below the top edge.
  Alo* autre = modele_liste(StrToSym("tireur"));
  put_prop(autre, StrToChaine(essai::dossier_sortie() + "/absente.png"), StrToSym("banniereHaute"));
  services_documents().document_new(autre);
  EXPECT_EQ(image_dessinee(), nullptr);
  EXPECT_EQ(m.page_montree().trouver_texte("Challenge de Valdore")->rect.haut, m.cmtopix(0.4));
}

TEST_F(BannieresEssai, AFlagIsFittedToItsBoxAtItsFixedRatioAndFramed) {
  const std::string dossier = essai::dossier_sortie() + "/drapeaux";
  std::filesystem::create_directories(dossier);
  QImage i(300, 200, QImage::Format_RGB32);
  i.fill(QColor(0, 85, 164));
  ASSERT_TRUE(i.save(QString::fromStdString(dossier + "/FRA_dp.jpg"), "JPG"));
  fixer_dossier_drapeaux(dossier);
  TFicheEntites& nations = table("nation");
  Alo* fra = StrToAlo("{[nom \"FRA\"]}");
  put_prop(fra, StrToSym("nation"), sym_classe());
  nations.inserer_ligne(fra);
  Alo* tous = garder(liste_entites(StrToSym("tireur")));
  Alo* tireur = car(tous);
  put_prop(tireur, fra, StrToSym("nation1"));
  MoteurDocument& m = moteur();
  CanevasEnregistreur c(800, 1100);
  m.dessiner_drapeau(c, tireur, false, false, 1.0, 2.0, 3.0, 4.0);
  ASSERT_GE(c.traces().size(), 2u);
  const TraceDessin& d = c.traces()[0];
  EXPECT_EQ(d.genre, TraceDessin::Genre::image);
  EXPECT_NEAR(d.rect.hauteur(), m.cmtopix(1.0), 1);
  EXPECT_NEAR(d.rect.largeur(), m.cmtopix(1.493939), 1);
  EXPECT_EQ(d.rect.gauche, m.cmtopix(4.0));
  EXPECT_EQ(c.traces()[1].genre, TraceDessin::Genre::rectangle);
  // A fencer without a nation: nothing.
  CanevasEnregistreur vide(800, 1100);
  m.dessiner_drapeau(vide, car(cdr(tous)), false, false, 1.0, 2.0, 3.0, 4.0);
  EXPECT_TRUE(vide.traces().empty());
  // A styled line with a competitor's flag on its right.
  CanevasEnregistreur ligne(800, 1100);
  double y = 1.0;
  EXPECT_TRUE(m.ecrire_ligne_stylee(ligne, "G", true, "DUPONT Jean", 2.0, y, tireur));
  ASSERT_EQ(ligne.traces().size(), 3u);
  EXPECT_EQ(ligne.traces()[1].genre, TraceDessin::Genre::image);
  EXPECT_GT(ligne.traces()[1].rect.gauche, ligne.traces()[0].rect.droite);
  // In a list, the flag column draws the picture.
  Alo* modele = modele_liste(StrToSym("tireur"));
  put_prop(modele, StrToAlo("(marge_gche nomprenom drapeau marge_dte)"),
           StrToSym("champs_info_select"));
  services_documents().document_new(modele);
  EXPECT_NE(image_dessinee(), nullptr);
  fixer_dossier_drapeaux("");
}

}  // namespace
}  // namespace valdore
