// The competition-day sheets written as PDF and checked with the outside tools (qpdf, pdfinfo,
// pdftoppm) against their reviewed pictures: a pool sheet, the pools document, the match
// sheets, a bracket zone and a team-match sheet. Their PNG pictures, drawn offscreen, are
// left in the test output folder.
#include "pdf_check.h"
#include "platform/qt/qt_printing.h"
#include "pools/ranking_rows.h"
#include "sheet_fixture.h"

namespace valdore {
namespace {

using essai::FeuillesEssai;

// Sets up pools, tables or teams through the inherited helpers, then has the document service lay
// out a model describing the sheet, and compares the PDF of the result. Each model must be
// complete before document_new is called, since its fields, widths and rows are what the call
// works from. The PDF check receives only a name, so it has to come right after the document it
// concerns and before the next one is opened. The Qt print service is installed once the base
// set-up is done and removed before the base tear-down. Referees are made here and held for the
// length of the test.
class PdfFeuillesEssai : public FeuillesEssai {
 protected:
  void SetUp() override {
    FeuillesEssai::SetUp();
    installer_service_impression(&impression_qt());
  }
  void TearDown() override {
    installer_service_impression(nullptr);
    FeuillesEssai::TearDown();
  }
  Alo* arbitre(const char* nom) {
    return garder(StrToAlo(std::string("{[nom \"") + nom + "\"] [prenom \"Lea\"]}"));
  }
};

TEST_F(PdfFeuillesEssai, APoolSheetAndThePoolsDocument) {
  std::vector<Alo*> t = tireurs(18);
  for (int n = 1; n <= 3; ++n) {
    // Pools take consecutive slices of six: n = 2 covers indexes 6 to 11.
    Alo* p = poule_de(n, std::vector<Alo*>(t.begin() + 6 * (n - 1), t.begin() + 6 * n));
    put_prop(p, arbitre(n == 1 ? "ARBITRE" : "JUGE"), StrToSym("arbitre"));
    put_prop(p, StrToChaine(std::to_string(n)), StrToSym("piste_no"));
    grille_poule(p);
  }
  Alo* m = StrToAlo("{[type poule_sheets] [classedebase tireur] [champs champs_feuille] [tour 1]}");
  put_prop(
      m,
      StrToAlo("(marge_gche num nomprenom club1 grille_feuille marge1 vic_match indice td marge2)"),
      StrToSym("champs_info_select"));
  // Widths go by position with the fields selected above, ten of each; 265 is the one for
  // grille_feuille.
  put_prop(m, StrToAlo("(15 20 150 60 265 10 40 40 40 10)"), StrToSym("champs_info_taille"));
  put_prop(m, StrToAlo("(\"1\" \"2\" \"3\")"), StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(m));
  // Three pools asked for, one page each.
  EXPECT_EQ(moteur().nbpages, 3);
  essai::verifier_pdf("pool_sheet");
  Alo* d = StrToAlo("{[type poule] [classedebase tireur] [champs champs_poules] [tour 1]}");
  put_prop(
      d,
      StrToAlo(
          "(marge_gche nomprenom club1 grille_feuille marge1 vic_match indice td rang marge2)"),
      StrToSym("champs_info_select"));
  // The rows are pool numbers here, where the pool sheets above take them as strings.
  put_prop(d, StrToAlo("(1 2 3)"), StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(d));
  essai::verifier_pdf("pools_display");
}

TEST_F(PdfFeuillesEssai, MatchSheetsAndABracketZone) {
  std::vector<Alo*> t = tireurs(50);
  Alo* a64 = tableau_de("a64", 64, t);
  std::vector<Alo*> tables{a64};
  // The size is read from the name after its first letter, so a32 gives 32. No fencers are passed,
  // so these later tables are not seeded; only a64 is, with 50 fencers and byes for seeds 51 to
  // 64.
  for (const char* n : {"a32", "a16", "a8", "a4", "a2"})
    tables.push_back(tableau_de(n, std::atoi(n + 1)));
  put_prop(match_no(a64, 2), garder(liste1(arbitre("ARBITRE"))), StrToSym("arbitre"));
  Alo* m = StrToAlo("{[type match_sheets] [classedebase tireur] [champs champs_match]}");
  put_prop(m, StrToAlo("(marge_gche nomprenom club1 grille_match marge_dte)"),
           StrToSym("champs_info_select"));
  // The nested list makes one group of three codes, while F6 stands alone as a second row.
  put_prop(m, StrToAlo("((\"F2\" \"F3\" \"F4\") \"F6\")"), StrToSym("les_entites_a_imp"));
  services_documents().document_new(garder(m));
  essai::verifier_pdf("match_sheets");
  Alo* b = StrToAlo(
      "{[type tableau] [classedebase tireur] [champs champs_tab] [ZoneFixe vrai] [NombreMatches 8] "
      "[NumeroPage 3] [taille 64] [piste 2] [nomMatch vrai] [avec_nom vrai]}");
  put_prop(b, StrToAlo("(marge_gche num nomprenom club1)"), StrToSym("champs_info_select"));
  Alo* liste = nullptr;
  for (Alo* x : tables) liste = add(liste, x);
  put_prop(b, liste, StrToSym("lesTableaux1"));
  services_documents().document_new(garder(b));
  essai::verifier_pdf("bracket_zone");
}

TEST_F(PdfFeuillesEssai, ATeamMatchSheet) {
  // The teams have to exist first, because the match takes the first two of them as its sides.
  equipes(false);
  Alo* match = match_des_deux_equipes();
  put_prop(match, garder(liste1(arbitre("ARBITRE"))), StrToSym("arbitre"));
  services_documents().document_new(garder(feuille_rencontre(match)));
  essai::verifier_pdf("team_sheet");
}

}  // namespace
}  // namespace valdore
