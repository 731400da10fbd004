// The pool score sheets and the match sheets: the order of bouts printed for pools of 4 to 12
// against the published orders, the columns of the grid, the count of those in the pools on
// the parameters line, the sheet of one piste of a pool on
// two pistes, the match-sheet groups kept across pages and started over on a replay, and the
// printed marks that only a completed print job sets.
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "formats/message_arguments.h"
#include "pools/formula.h"
#include "sheet_fixture.h"

namespace valdore {
namespace {

using essai::FeuillesEssai;

Alo* modele_feuilles(Alo* lignes) {
  Alo* m = StrToAlo("{[type poule_sheets] [classedebase tireur] [champs champs_feuille] [tour 1]}");
  put_prop(
      m,
      StrToAlo("(marge_gche num nomprenom club1 grille_feuille marge1 vic_match indice td marge2)"),
      StrToSym("champs_info_select"));
  // The pool grid 7 cm wide (265 screen pixels).
  put_prop(m, StrToAlo("(15 20 150 60 265 10 40 40 40 10)"), StrToSym("champs_info_taille"));
  put_prop(m, lignes, StrToSym("les_entites_a_imp"));
  return m;
}

// The order of bouts read back from a sheet: the lines "i  NAME" of the blocks, column by
// column and top to bottom, or the pairs "i-j" of the compact form, line by line.
std::vector<int> ordre_lu(const CanevasEnregistreur& page) {
  std::vector<std::pair<std::pair<double, double>, int>> blocs;
  std::vector<std::pair<std::pair<double, double>, std::pair<int, int>>> compacts;
  std::smatch m;
  const std::regex bloc("^(\\d+)  \\S.*"), compact("^(\\d+)-(\\d+)   $");
  for (const TraceDessin& t : page.traces()) {
    if (t.genre != TraceDessin::Genre::texte) continue;
    if (std::regex_match(t.texte, m, bloc))
      blocs.push_back({{t.rect.gauche, t.rect.haut}, std::stoi(m[1])});
    else if (std::regex_match(t.texte, m, compact))
      compacts.push_back({{t.rect.haut, t.rect.gauche}, {std::stoi(m[1]), std::stoi(m[2])}});
  }
  std::vector<int> r;
  std::sort(blocs.begin(), blocs.end());
  for (auto& b : blocs) r.push_back(b.second);
  std::sort(compacts.begin(), compacts.end());
  for (auto& c : compacts) {
    r.push_back(c.second.first);
    r.push_back(c.second.second);
  }
  return r;
}

TEST_F(FeuillesEssai, TheParametersLineCountsTheFencersInThePools) {
  // 18 fence in the pools; the best 8 by index qualify.
  Alo* tour = tour_de_poules_no(1);
  ASSERT_NE(tour, nullptr);
  put_prop(tour, IntToEnt(18), StrToSym("entites_dans_poules"));
  put_prop(tour, IntToEnt(8), StrToSym("qualifies_indice"));
  poule_de(1, tireurs(4));
  services_documents().document_new(garder(modele_feuilles(liste1(StrToChaine("1")))));
  const CanevasEnregistreur& page = moteur().page_montree();
  EXPECT_TRUE(contient_texte(page, message("il_y_a", {IntToEnt(18), table_competiteurs()}) +
                                       "    " + texte("qual_indice")));
  EXPECT_FALSE(contient_texte(page, message("il_y_a", {IntToEnt(8), table_competiteurs()})));
}

TEST_F(FeuillesEssai, PoolSheetsOf4To12PrintTheShippedOrderOfBouts) {
  const std::map<int, std::string> publies = ordres_publies();
  ASSERT_EQ(publies.size(), 9u);
  std::vector<Alo*> t = tireurs(12);
  for (int n = 4; n <= 12; ++n) {
    SCOPED_TRACE("pool of " + std::to_string(n));
    poule_de(n, std::vector<Alo*>(t.begin(), t.begin() + n));
    services_documents().document_new(
        garder(modele_feuilles(liste1(StrToChaine(std::to_string(n))))));
    EXPECT_EQ(moteur().nbpages, 1);
    EXPECT_EQ(ordre_lu(moteur().page_montree()), paires(publies.at(n)));
  }
}

TEST_F(FeuillesEssai, APoolSheetHasItsGridColumnsTitleRefereeAndNumberedFencers) {
  std::vector<Alo*> t = tireurs(4);
  Alo* p = poule_de(1, t);
  Alo* arbitre = StrToAlo("{[nom \"JUGE\"] [prenom \"Ana\"]}");
  garder(arbitre);
  put_prop(p, arbitre, StrToSym("arbitre"));
  put_prop(p, StrToChaine("7"), StrToSym("piste_no"));
  services_documents().document_new(garder(modele_feuilles(liste1(StrToChaine("1")))));
  const CanevasEnregistreur& page = moteur().page_montree();
  EXPECT_TRUE(contient_texte(page, majuscule_initiale(message("poule_no", {IntToEnt(1)}))));
  EXPECT_TRUE(contient_texte(page, majuscule_initiale(message("tour_no", {IntToEnt(1)}))));
  EXPECT_TRUE(contient_texte(page, texte_maj("signature")));
  EXPECT_TRUE(contient_texte(page, "JUGE"));
  // The columns of the rules after the result cells: V/M, the indicator, the touches scored,
  // left to right.
  std::vector<std::string> titres;
  for (const char* champ : {"vic_match", "indice", "td"}) {
    const std::vector<std::string> l =
        lignes_libelle(description_champ(StrToSym("tireur"), StrToSym(champ)), StrToSym(champ));
    titres.push_back(l.at(0));
  }
  // A heading is fitted to its column: it begins the label.
  auto titre = [&](const std::string& l) -> const TraceDessin* {
    for (const TraceDessin& t : page.traces())
      if (t.genre == TraceDessin::Genre::texte && t.texte.size() >= 2 && l.rfind(t.texte, 0) == 0)
        return &t;
    return nullptr;
  };
  const TraceDessin* vm = titre(titres[0]);
  const TraceDessin* ind = titre(titres[1]);
  const TraceDessin* td = titre(titres[2]);
  ASSERT_TRUE(vm && ind && td) << titres[0] << "," << titres[1] << "," << titres[2];
  EXPECT_LT(vm->rect.gauche, ind->rect.gauche);
  EXPECT_LT(ind->rect.gauche, td->rect.gauche);
  // The grid heading numbers 1..4 and each fencer's number, which is gone after drawing.
  for (const char* n : {"1", "2", "3", "4"}) EXPECT_TRUE(contient_texte(page, n)) << n;
  EXPECT_EQ(get_prop(t[0], StrToSym("num")), nullptr);
  // The cells stay between one and two row units, and the grid column takes their width.
  const double u = moteur().hauteurTexte() * 1.2;
  for (const ColonneDocument& c : moteur().colonnes)
    if (c.champ == StrToSym("grille_feuille")) {
      EXPECT_GE(moteur().pixscreentocm(c.largeur) / 4, u - 0.02);
      EXPECT_LE(moteur().pixscreentocm(c.largeur) / 4, 2 * u + 0.02);
    }
}

TEST_F(FeuillesEssai, TheSheetOfPisteBShowsTheSecondPisteRefereeAndOrder) {
  std::vector<Alo*> t = tireurs(6);
  Alo* p = poule_de(2, t);
  Alo* a1 = garder(StrToAlo("{[nom \"PREMIER\"] [prenom \"Ana\"]}"));
  Alo* a2 = garder(StrToAlo("{[nom \"SECOND\"] [prenom \"Eve\"]}"));
  put_prop(p, liste2(a1, a2), StrToSym("arbitre"));
  put_prop(p, StrToChaine("3 & 4"), StrToSym("piste_no"));
  put_prop(p, StrToAlo("((1 2 3 4 5 6) (1 3 2 5 4 6))"), StrToSym("ordre_des_matches"));
  put_prop(p, IntToEnt(2), StrToSym("n_pistes"));
  services_documents().document_new(garder(modele_feuilles(liste1(StrToChaine("2b")))));
  const CanevasEnregistreur& page = moteur().page_montree();
  bool piste4 = false, second = false, premier = false;
  for (const std::string& s : page.textes()) {
    piste4 = piste4 || s.find("Piste 4") != std::string::npos;
    second = second || s.find("SECOND") != std::string::npos;
    premier = premier || s.find("PREMIER") != std::string::npos;
  }
  EXPECT_TRUE(piste4);
  EXPECT_TRUE(second);
  EXPECT_FALSE(premier);
  EXPECT_EQ(ordre_lu(page), (std::vector<int>{1, 3, 2, 5, 4, 6}));
}

// The match sheets of a group of ten codes (more than two pages), then one more code.
class FeuillesMatchsEssai : public FeuillesEssai {
 protected:
  void ouvrir() {
    tableau_de("a64", 64, tireurs(50));
    Alo* groupe =
        StrToAlo("(\"F1\" \"F2\" \"F3\" \"F4\" \"F5\" \"F6\" \"F7\" \"F8\" \"F9\" \"F10\")");
    Alo* lignes = liste2(groupe, StrToChaine("F11"));
    Alo* m = StrToAlo("{[type match_sheets] [classedebase tireur] [champs champs_match]}");
    put_prop(m, StrToAlo("(marge_gche nomprenom club1 grille_match marge_dte)"),
             StrToSym("champs_info_select"));
    put_prop(m, lignes, StrToSym("les_entites_a_imp"));
    services_documents().document_new(garder(m));
  }
  // The codes whose sheets the page (by default the page shown) holds.
  std::vector<std::string> codes(const CanevasEnregistreur* page = nullptr) {
    std::vector<std::string> r;
    const std::string debut = majuscule_initiale(texte("match_no")) + " ";
    for (const std::string& t : (page ? *page : moteur().page_montree()).textes())
      if (t.rfind(debut, 0) == 0) r.push_back(t.substr(debut.size()));
    return r;
  }
};

TEST_F(FeuillesMatchsEssai, AGroupGoesOnOverPagesAndARepaintOrReplayStartsWhereThePageBegan) {
  ouvrir();
  MoteurDocument& m = moteur();
  const std::vector<std::string> page1 = codes();
  ASSERT_GE(page1.size(), 2u);
  EXPECT_EQ(page1[0], "F1");
  m.suivante();
  const std::vector<std::string> page2 = codes();
  ASSERT_FALSE(page2.empty());
  EXPECT_EQ(page2[0], "F" + std::to_string(page1.size() + 1));
  // Back to page 1: the replay from the first row starts the group over.
  m.precedente();
  EXPECT_EQ(codes(), page1);
  // The last page holds the code after the group alone: the group never shares its page.
  m.derniere();
  EXPECT_EQ(codes(), std::vector<std::string>{"F11"});
  m.premiere();
  EXPECT_EQ(codes(), page1);
  // The same page drawn again shows the same sheets.
  m.suivante();
  m.montrer_page(false);
  EXPECT_EQ(codes(), page2);
  // Page 1 drawn straight after page 2 (a page jump, a picture of page 1): the replay from the
  // first row starts the group over.
  CanevasEnregistreur c(m.largeur_image(), m.hauteur_image());
  m.page_a_imp = 1;
  m.affiche_page(c);
  EXPECT_EQ(codes(&c), page1);
}

// A print service whose jobs succeed or fail at their end.
class ImpressionQuiEchoue : public ImpressionEnregistree {
 public:
  bool reussir = true;
  std::unique_ptr<SurfaceImpression> imprimante(bool paysage, PlageImpression& plage) override {
    auto s = ImpressionEnregistree::imprimante(paysage, plage);
    if (!s) return s;
    return std::make_unique<Fin>(std::move(s), reussir);
  }

 private:
  struct Fin : SurfaceImpression {
    Fin(std::unique_ptr<SurfaceImpression> s, bool r) : s_(std::move(s)), r_(r) {}
    Canevas& canevas() override { return s_->canevas(); }
    void nouvelle_page() override { s_->nouvelle_page(); }
    bool terminer() override { return s_->terminer() && r_; }
    double largeur_cm() const override { return s_->largeur_cm(); }
    double hauteur_cm() const override { return s_->hauteur_cm(); }
    std::unique_ptr<SurfaceImpression> s_;
    bool r_;
  };
};

TEST_F(FeuillesMatchsEssai, SheetsAreMarkedPrintedOnlyWhenThePrintJobEndsWell) {
  ImpressionQuiEchoue impression;
  installer_service_impression(&impression);
  std::vector<Alo*> t = tireurs(8);
  poule_de(1, std::vector<Alo*>(t.begin(), t.begin() + 4));
  poule_de(2, std::vector<Alo*>(t.begin() + 4, t.end()));
  put_prop(competition_, StrToAlo("(1 2)"), StrToSym("poules_a_imprimer"));
  for (const bool reussi : {false, true}) {
    SCOPED_TRACE(reussi ? "job completed" : "job failed");
    impression.reussir = reussi;
    services_documents().document_new(garder(modele_feuilles(StrToAlo("(\"1\" \"2\")"))));
    moteur().imprimer();
    EXPECT_EQ(AloToStr(get_prop(competition_, StrToSym("poules_a_imprimer"))),
              reussi ? "()" : "(1 2)");
  }
  // Match sheets: the drawn matches get imprime only after a completed job.
  ouvrir();
  Alo* match1 = match_no(tableau_en_cache(StrToSym("a64")), 1);
  impression.reussir = false;
  moteur().imprimer();
  EXPECT_EQ(get_prop(match1, StrToSym("imprime")), nullptr);
  impression.reussir = true;
  moteur().imprimer();
  EXPECT_EQ(get_prop(match1, StrToSym("imprime")), sym_vrai());
  installer_service_impression(nullptr);
}

}  // namespace
}  // namespace valdore
