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
#include "pdf_check.h"
#include "platform/qt/qt_printing.h"
#include "support/screenshots.h"
#include "tables/general_ranking.h"

namespace valdore {
namespace {

using essai::DocumentsEssai;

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

  std::string verifier(const std::string& nom) { return essai::verifier_pdf(nom); }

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
