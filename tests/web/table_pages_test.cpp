// The table pages: an A256 bracket with its third-place table, laid out on the page grid
// (names, seeds, the winners carried to the next column, the third-place table below the
// final), every name escaped, and the same page rendered by headless Chromium.
#include "browser_check.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "page_checks.h"
#include "platform/os.h"
#include "tables/constitution.h"
#include "tables/propagation.h"
#include "tables/table_fixture.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "web/table_web_pages.h"
#include "web/xhtml_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

class PagesTableaux : public essai::TableauxEssai {
 protected:
  // A256 down to its final, the losers of the semi-finals meeting in C2 for third place;
  // 200 fencers (byes at the top seeds), the first named with markup characters and an
  // accented letter; every match won by the upper competitor.
  void SetUp() override {
    TableauxEssai::SetUp();
    std::vector<Alo*> t = tireurs(200);
    put_prop(t[0], StrToChaine("H\xe9l\xe8ne <&> d'Arc"), sym_nom());
    serie("a", 256, 2, "((classement_initial 1 256))");
    serie("c", 2, 2, "((battus_tableau a4))", "progression_naturelle");
    put_prop(description("a4"), StrToSym("c2"), StrToSym("destination_battus"));
    classement_poules(t);
    ASSERT_TRUE(constituer());
    for (int passe = 0; passe < 10; ++passe)
      for (Alo* nom : tableaux_actifs()) {
        Alo* tableau = get_tableau(nom);
        int n = 0;
        for (Alo* c = matches_tableau(tableau); consp(c); c = cdr(c)) {
          ++n;
          Alo* l = liste_match(car(c));
          if (!match_a_deux_tireurs(l) || nieme(l, M_VAINQUEUR)) continue;
          poser(l, M_RESULTAT1, IntToEnt(15));
          poser(l, M_RESULTAT2, IntToEnt(9));
          poser(l, M_VAINQUEUR, nieme(l, M_TIREUR1));
          propage_resultat(tableau, n, false);
        }
        calcul_etat_tableau(tableau, true);
      }
  }
  std::string page_a256(bool ecrire, const std::string& chemin) {
    std::string texte;
    premier_ =
        tableau_en_html(ecrire, chemin, {StrToSym("a256")}, texte, true, false, {StrToSym("a2")});
    return texte;
  }
  Alo* premier_ = nullptr;
};

TEST_F(PagesTableaux, AnA256BracketIsLaidOutWithItsThirdPlaceAndEveryNameEscaped) {
  const std::string p = page_a256(false, dossier_ / "Web/tableaua.htm");
  ASSERT_EQ(premier_, StrToSym("a256"));
  EXPECT_TRUE(essai::bien_forme(p));
  EXPECT_TRUE(essai::tout_ascii(p));
  EXPECT_NE(p.find("H&#233;l&#232;ne &lt;&amp;&gt; d&apos;Arc"), std::string::npos);
  EXPECT_EQ(p.find("<&>"), std::string::npos);
  // Every match has a winner: the page is final.
  EXPECT_NE(p.find("<!-- refresh-termine -->"), std::string::npos);
  // 256 slots in the first column, then 128 + 64 + ... + 1 winners, and the third place's 2
  // competitors and its winner.
  EXPECT_EQ(essai::occurrences(p, " fencer quarter"), 256u + 255u + 3u);
  EXPECT_EQ(essai::occurrences(p, "class=\"tableTitle\""), 9u);  // A256 .. A2 and C2
}

TEST_F(PagesTableaux, ChromiumRendersTheBracketWithItsCharacters) {
  SAUTER_SANS_CHROMIUM();
  const std::string chemin = dossier_ / "Web/tableaua.htm";
  page_a256(true, chemin);
  ASSERT_TRUE(fichier_existe(chemin));
  const std::optional<std::string> dom = essai::dom_rendu(chemin, "web_tableau_a256");
  ASSERT_TRUE(dom.has_value());
  EXPECT_EQ(dom->find("\xef\xbf\xbd"), std::string::npos);  // no replacement character
  EXPECT_NE(dom->find("H\xc3\xa9l\xc3\xa8ne &lt;&amp;&gt; d'Arc"), std::string::npos);
  EXPECT_EQ(essai::occurrences(*dom, " fencer quarter"), 256u + 255u + 3u);
}

}  // namespace
}  // namespace valdore
