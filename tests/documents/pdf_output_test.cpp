// Documents written as PDF and PNG files and checked with outside tools: qpdf finds the PDF
// sound, pdfinfo reads its page count and the A4 MediaBox, and pdftoppm rasterises its first
// page like the reviewed picture of tests/documents/data (within a small tolerance). The
// fencers list, the clubs list, the ranking after the pools and the general ranking of a
// 50-fencer competition.
#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document_fixture.h"
#include "platform/qt/qt_printing.h"
#include "support/screenshots.h"
#include "tables/general_ranking.h"

namespace valdore {
namespace {

using essai::DocumentsEssai;

std::string sortie_commande(const std::string& commande) {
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
double ecart_images(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1.0;
  long differents = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 || std::abs(qBlue(p) - qBlue(q)) > 48)
        ++differents;
    }
  return static_cast<double>(differents) / (a.width() * a.height());
}

class PdfEssai : public DocumentsEssai {
 protected:
  void SetUp() override {
    DocumentsEssai::SetUp();
    installer_service_impression(&impression_qt());
    tireurs_ = tireurs(50);
  }
  void TearDown() override {
    installer_service_impression(nullptr);
    DocumentsEssai::TearDown();
  }

  // Writes the open document as PDF and PNG and checks them; the PDF's path.
  std::string verifier(const std::string& nom) {
    const std::string dossier = essai::dossier_sortie();
    const std::string pdf = dossier + "/" + nom + ".pdf";
    const std::string png = dossier + "/" + nom + ".png";
    std::filesystem::remove(pdf);
    EXPECT_TRUE(moteur().ecrire_pdf(pdf)) << nom;
    EXPECT_TRUE(moteur().ecrire_png(png, 1)) << nom;
    const std::string qpdf = sortie_commande("qpdf --check '" + pdf + "'");
    EXPECT_NE(qpdf.find("No syntax or stream encoding errors"), std::string::npos) << qpdf;
    const std::string info = sortie_commande("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(moteur().nbpages) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
    // The first page rasterised at 48 dots per inch, against the reviewed picture.
    const std::string base = dossier + "/" + nom + "_page";
    sortie_commande("pdftoppm -r 48 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + base + "'");
    QImage page(QString::fromStdString(base + ".png"));
    EXPECT_FALSE(page.isNull()) << base;
    const std::string revue = std::string(VALDORE_TEST_DATA_DIR) + "/documents/data/" + nom + "_page.png";
    QImage reference(QString::fromStdString(revue));
    EXPECT_FALSE(reference.isNull()) << revue;
    EXPECT_LT(ecart_images(page.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32)),
              0.01)
        << nom;
    QImage image(QString::fromStdString(png));
    EXPECT_EQ(image.width(), moteur().largeur_image());
    return pdf;
  }

  std::vector<Alo*> tireurs_;
};

TEST_F(PdfEssai, TheFencersListAsPdfAndPng) {
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  ASSERT_EQ(longueur(moteur().les_entites_a_imp), 50);
  verifier("fencers_list");
}

TEST_F(PdfEssai, TheClubsListCountsItsFencers) {
  Alo* modele = modele_liste(StrToSym("club"));
  put_prop(modele, StrToSym("concerne_tir"), StrToSym("selection_select"));
  put_prop(modele, StrToAlo("(marge_gche nom effectif marge_dte)"), StrToSym("champs_info_select"));
  services_documents().document_new(modele);
  ASSERT_EQ(longueur(moteur().les_entites_a_imp), 6);
  int total = 0;
  for (Alo* c = moteur().les_entites_a_imp; consp(c); c = cdr(c)) total += get_prop_entier(car(c), StrToSym("effectif"));
  EXPECT_EQ(total, 50);
  verifier("clubs_list");
}

TEST_F(PdfEssai, TheRankingAfterThePools) {
  Alo* modele = modele_classement("poule_ranking", "(marge_gche rang nomprenom club1 groupe marge_dte)",
                                  classes(tireurs_, 40), "Classement apres le premier tour de poules");
  put_prop(modele, StrToSym("grille"), StrToSym("grille"));
  services_documents().document_new(modele);
  verifier("pools_ranking");
}

TEST_F(PdfEssai, TheGeneralRankingThroughTheTablesRankingDocument) {
  Alo* lignes = classes(tireurs_);
  Alo* modele = garder(creer_objet());
  put_prop(modele, StrToSym("general_ranking"), StrToSym("type"));
  put_prop(modele, StrToChaine("G"), StrToSym("typeClas"));
  put_prop(modele, StrToAlo("(marge_gche rang nomprenom club1 marge_dte)"), StrToSym("champs_info_select"));
  document_classement(modele, lignes, "");
  EXPECT_EQ(moteur().typedoc, "general_ranking");
  EXPECT_EQ(longueur(moteur().les_entites_a_imp), 50);
  verifier("general_ranking");
}

}  // namespace
}  // namespace valdore
