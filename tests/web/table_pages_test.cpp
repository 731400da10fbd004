// The table pages: an A256 bracket with its third-place table, laid out on the page grid
// (names, seeds, the winners carried to the next column, the third-place table below the
// final), every name escaped, and the same page rendered by headless Chromium; and a team
// A8 with its third place, whose matches carry relay-by-relay sheets after the brackets.
#include "bracket_play.h"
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
    essai::jouer_tableaux(15, 9, 10);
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

// A team competition: 8 teams of 3 in an A8 down to the final, the semi-finals' losers
// meeting in C2 for third place. Every match between two teams has its line-ups, the usual
// relay order and nine cumulative scores (the upper team 5, 10 .. 45, the other 3, 6 .. 27,
// so that each relay's touches are 5 and 3) and is won 45 to 27 by the upper team. The first
// team and one of its fencers carry markup characters in their names.
class PagesRelais : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    put_prop(competition_, StrToSym("par_equipes"), StrToSym("type_compe"));
    std::vector<Alo*> membres = tireurs(24);
    put_prop(membres[2], StrToChaine("O'Brien <b>"), sym_nom());
    TFicheEntites& t = table("equipe");
    for (int i = 0; i < 8; ++i) {
      Alo* e = StrToAlo("{[nom \"Team " + std::to_string(i + 1) + "\"]}");
      put_prop(e, StrToSym("equipe"), sym_classe());
      put_prop(e, IntToEnt(i + 1), sym_cle());
      t.inserer_ligne(e);
      equipes_.push_back(e);
      membres_.push_back(std::vector<Alo*>(membres.begin() + 3 * i, membres.begin() + 3 * i + 3));
    }
    put_prop(equipes_[0], StrToChaine("Rouge & <Noir>"), sym_nom());
    serie("a", 8, 2, "((classement_initial 1 8))");
    serie("c", 2, 2, "((battus_tableau a4))", "progression_naturelle");
    put_prop(description("a4"), StrToSym("c2"), StrToSym("destination_battus"));
    classement_poules(equipes_);
    ASSERT_TRUE(constituer());
    essai::jouer_tableaux(45, 27, 5, [this](Alo* match) {
      Alo* l = liste_match(match);
      rencontre(match, nieme(l, M_TIREUR1), nieme(l, M_TIREUR2));
    });
  }
  Alo* composition(Alo* equipe) {
    for (size_t i = 0; i < equipes_.size(); ++i)
      if (equipes_[i] == equipe) return liste3(membres_[i][0], membres_[i][1], membres_[i][2]);
    return nullptr;
  }
  void rencontre(Alo* match, Alo* e1, Alo* e2) {
    put_prop(match, liste2(composition(e1), composition(e2)), StrToSym("tireur"));
    put_prop(match, liste2(StrToChaine("312132123"), StrToChaine("654645465")),
             StrToSym("ordre_des_matches"));
    Alo* scores[2] = {nullptr, nullptr};
    for (int r = 9; r >= 1; --r) {
      scores[0] = cons(IntToEnt(5 * r), scores[0]);
      scores[1] = cons(IntToEnt(3 * r), scores[1]);
    }
    put_prop(match, liste2(scores[0], scores[1]), StrToSym("scores"));
  }
  std::string page(bool ecrire, const std::string& chemin) {
    std::string texte;
    tableau_en_html(ecrire, chemin, {StrToSym("a8")}, texte, true, false, {StrToSym("a2")});
    return texte;
  }
  std::vector<Alo*> equipes_;
  std::vector<std::vector<Alo*>> membres_;
};

TEST_F(PagesRelais, EveryTeamMatchHasItsRelaySheetWithTheRelaysScoresAndEscapedNames) {
  const std::string p = page(false, dossier_ / "Web/tableaua.htm");
  EXPECT_TRUE(essai::bien_forme(p));
  EXPECT_TRUE(essai::tout_ascii(p));
  // 4 + 2 + 1 matches of the A8 and the third place: one sheet each, after the brackets.
  EXPECT_EQ(essai::occurrences(p, "<table class=\"liste\">"), 8u);
  EXPECT_LT(p.find("class=\"tableau\""), p.find("<table class=\"liste\">"));
  // Nine relays a sheet: each relay's touches (3 and 5) and the cumulative scores, the
  // lower team's on the left; the last relay ends 27 to 45.
  EXPECT_EQ(essai::occurrences(p, "<td class=\"BD score\">3</td>"), 8u * 9u + 8u);
  EXPECT_EQ(essai::occurrences(p, "<td class=\"BD score\">5</td>"), 8u * 9u + 8u);
  EXPECT_EQ(essai::occurrences(p, "<td class=\"BD score\">27</td>"), 8u);
  EXPECT_EQ(essai::occurrences(p, "<td class=\"BD score\">45</td>"), 8u);
  // The score of a match links to its sheet's anchor.
  EXPECT_NE(p.find("<a href=\"#a8-1\">"), std::string::npos);
  EXPECT_NE(p.find("<a name=\"a8-1\"></a>"), std::string::npos);
  // Relay 1 is "3" against "6": the third member of each team, escaped.
  EXPECT_NE(p.find("O&apos;Brien &lt;b&gt;"), std::string::npos);
  EXPECT_NE(p.find("Rouge &amp; &lt;Noir&gt;"), std::string::npos);
  EXPECT_EQ(p.find("<Noir>"), std::string::npos);
  EXPECT_EQ(p.find("<b>"), std::string::npos);
}

TEST_F(PagesRelais, ChromiumRendersTheRelaySheets) {
  SAUTER_SANS_CHROMIUM();
  const std::string chemin = dossier_ / "Web/tableaua.htm";
  page(true, chemin);
  ASSERT_TRUE(fichier_existe(chemin));
  const std::optional<std::string> dom = essai::dom_rendu(chemin, "web_tableau_relais_a8");
  ASSERT_TRUE(dom.has_value());
  EXPECT_EQ(dom->find("\xef\xbf\xbd"), std::string::npos);
  EXPECT_EQ(essai::occurrences(*dom, "<table class=\"liste\">"), 8u);
  EXPECT_NE(dom->find("O'Brien &lt;b&gt;"), std::string::npos);
  EXPECT_NE(dom->find("Rouge &amp; &lt;Noir&gt;"), std::string::npos);
}

}  // namespace
}  // namespace valdore
