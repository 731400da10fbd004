// The nations ranking over result files: the three methods, the absent fencers of the
// ranks method, shared ranks, the refused counts and files, and the page, well-formed XHTML
// whatever the nation codes and titles of the outside files hold.
#include "tables/nations_ranking.h"
#include "tables/rank_lists.h"
#include "tables/table_fixture.h"

#include <cstdlib>

namespace valdore {
namespace {

class ClasNations : public essai::CompetitionEssai {
 protected:
  void TearDown() override {
    fixer_fichier_nations("");
    CompetitionEssai::TearDown();
  }
  // A result file: one Tireur per (nation, rank); a rank of 0 writes no Classement.
  std::string fichier(const std::string& nom,
                      const std::vector<std::pair<std::string, int>>& entrees,
                      const std::string& doctype = "CompetitionIndividuelle") {
    std::string t = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<!DOCTYPE " + doctype +
                    ">\r\n<" + doctype + " TitreCourt=\"" + nom + "\" >\r\n  <Tireurs>\r\n";
    int k = 0;
    for (const auto& [nation, rang] : entrees) {
      ++k;
      t += "    <Tireur ID=\"" + std::to_string(k) + "\" Nom=\"N" + std::to_string(k) +
           "\" Nation=\"" + nation + "\" ";
      if (rang) t += "Classement=\"" + std::to_string(rang) + "\" ";
      t += "/>\r\n";
    }
    t += "  </Tireurs>\r\n</" + doctype + ">\r\n";
    const std::string chemin = dossier_ / (nom + ".xml");
    essai::poser(chemin, t);
    return chemin;
  }
  // A file of `total` entries where FRA holds the given ranks and the others go to GER.
  std::string fichier_de(const std::string& nom, int total, const std::vector<int>& rangs_fra) {
    std::vector<std::pair<std::string, int>> e;
    for (int r = 1; r <= total; ++r) {
      const bool fra = std::find(rangs_fra.begin(), rangs_fra.end(), r) != rangs_fra.end();
      e.emplace_back(fra ? "FRA" : "GER", r);
    }
    return fichier(nom, e);
  }
  static const LigneNation* nation(const ClassementNations& c, const std::string& code) {
    for (const LigneNation& l : c.lignes)
      if (l.code == code) return &l;
    return nullptr;
  }
};

TEST_F(ClasNations, TheRanksMethodCountsAbsentFencersAsOneMoreThanTheEntries) {
  const std::vector<std::string> f = {fichier_de("c1", 40, {3, 10}),
                                      fichier_de("c2", 10, {1, 2, 3, 4, 5}),
                                      fichier_de("c3", 8, {})};
  const ClassementNations c = classer_nations(f, MethodeNations::rangs, 4);
  const LigneNation* fra = nation(c, "FRA");
  ASSERT_TRUE(fra);
  EXPECT_EQ(fra->valeurs[0], (std::vector<int>{3, 10, 41, 41}));
  EXPECT_EQ(fra->valeurs[1], (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(fra->valeurs[2], (std::vector<int>{9, 9, 9, 9}));
  EXPECT_EQ(fra->total, 95 + 10 + 36);
  // The smallest total first.
  EXPECT_EQ(c.lignes.front().rang, 1);
  // The counts outside 1 to 10 are refused.
  for (int n : {0, 11}) {
    const ClassementNations r = classer_nations(f, MethodeNations::rangs, n);
    EXPECT_TRUE(r.lignes.empty());
    ASSERT_EQ(r.rapport.size(), 1u);
    EXPECT_EQ(r.rapport[0], "Mauvais nombre de tireurs, mettre entre 1 et 10");
  }
}

TEST_F(ClasNations, PointsAndMedalsWithSharedRanksAndRefusedFiles) {
  const std::string a = fichier(
      "a", {{"FRA", 1}, {"ITA", 2}, {"GER", 3}, {"GER", 3}, {"FRA", 6}, {"FRA", 20}, {"ITA", 0}});
  const std::string base = fichier("base", {{"FRA", 1}}, "BaseCompetitionIndividuelle");
  essai::poser(dossier_ / "casse.xml", "<?xml version=\"1.0\" ?>\r\n<Comp");
  const ClassementNations p =
      classer_nations({a, base, dossier_ / "casse.xml"}, MethodeNations::points, 4);
  EXPECT_EQ(nation(p, "FRA")->total, 32 + 14 + 4);
  EXPECT_EQ(nation(p, "GER")->total, 40);
  EXPECT_EQ(p.lignes.front().code, "FRA");  // the largest total first
  bool base_refusee = false, erreur = false, sans_classement = false;
  for (const std::string& l : p.rapport) {
    if (l == base + " : DOCTYPE est ni CompetitionIndividuelle ni CompetitionParEquipes")
      base_refusee = true;
    if (l == "XML ERROR, file : " + dossier_ / "casse.xml") erreur = true;
    if (l == "Pas de classement pour : N7") sans_classement = true;
  }
  EXPECT_TRUE(base_refusee);
  EXPECT_TRUE(erreur);
  EXPECT_TRUE(sans_classement) << ::testing::PrintToString(p.rapport);
  // Medals: one gold and two bronzes make 10002; equal totals share a rank.
  const std::string b = fichier("b", {{"FRA", 1}, {"ITA", 2}, {"FRA", 3}, {"GER", 3}, {"ESP", 2}});
  const std::string c2 = fichier("c", {{"ITA", 1}, {"FRA", 3}, {"ESP", 1}, {"GER", 2}});
  const ClassementNations m = classer_nations({b, c2}, MethodeNations::medailles, 4);
  EXPECT_EQ(nation(m, "FRA")->total, 10002);
  EXPECT_EQ(nation(m, "ITA")->total, 10100);
  EXPECT_EQ(nation(m, "ESP")->total, 10100);
  EXPECT_EQ(nation(m, "ITA")->rang, 1);
  EXPECT_EQ(nation(m, "ESP")->rang, 1);
  EXPECT_EQ(nation(m, "FRA")->rang, 3);
  const std::string page =
      page_classement_nations(m, MethodeNations::medailles, {"Titre", "MEDAL RANKING"});
  EXPECT_NE(page.find("<td>&nbsp;1&nbsp;</td><td>&nbsp;0&nbsp;</td><td>&nbsp;2&nbsp;</td>"),
            std::string::npos);
}

TEST_F(ClasNations, ThePageIsWellFormedWhateverTheOutsideTextsHold) {
  // A nation code and a title with markup characters, a short name from Nations.csv.
  essai::poser(dossier_ / "Nations.csv", "1;FRA;France;x;\r\n");
  fixer_fichier_nations(dossier_ / "Nations.csv");
  const std::string a = fichier("a", {{"FRA", 1}, {"A&amp;lt;B", 2}});
  const ClassementNations c = classer_nations({a}, MethodeNations::rangs, 1);
  const std::string page =
      page_classement_nations(c, MethodeNations::rangs, {"Championnat <2026> & co", "Ranks", "x"});
  EXPECT_NE(page.find("<h3><b>Championnat &lt;2026&gt; &amp; co</b></h3>"), std::string::npos);
  EXPECT_NE(page.find("drapeauxpng/A&amp;LT;B_dp.png\" alt=\"A&amp;LT;B\" />"), std::string::npos)
      << page;
  EXPECT_NE(page.find("<td>&nbsp;x&nbsp;</td>"), std::string::npos);  // second field after FRA
  essai::poser(dossier_ / "page.htm", page);
  // xmllint knows no &nbsp; without the DTD: the page is checked with it loaded from the
  // entity declaration in place.
  std::string sans_nbsp = page;
  for (size_t p; (p = sans_nbsp.find("&nbsp;")) != std::string::npos;)
    sans_nbsp.replace(p, 6, "&#160;");
  sans_nbsp.replace(
      sans_nbsp.find("<!DOCTYPE"),
      sans_nbsp.find('>', sans_nbsp.find("<!DOCTYPE")) - sans_nbsp.find("<!DOCTYPE") + 1, "");
  essai::poser(dossier_ / "page.xml", sans_nbsp);
  EXPECT_EQ(std::system(("xmllint --noout '" + dossier_ / "page.xml" + "' 2>/dev/null").c_str()), 0)
      << page;
  // The folder's result files, any case of extension.
  essai::poser(dossier_ / "B.XML", "");
  EXPECT_EQ(fichiers_resultats(dossier_.chemin()).size(), 3u);  // a.xml, page.xml, B.XML
}

}  // namespace
}  // namespace valdore
