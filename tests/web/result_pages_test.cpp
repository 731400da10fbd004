// The pools page of a round (its grid per pool, the spacer between pools, the paragraph of
// time, piste and referees once a pool has started), the published pages index and the
// navigation menu, and the video addresses a table page may link: every text of the
// competition escaped in cells, attributes and links.
#include "browser_check.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "page_fixture.h"
#include "platform/os.h"
#include "pools/pool_pages.h"
#include "web/list_pages.h"
#include "web/pool_web_pages.h"
#include "web/published_pages.h"
#include "web/table_web_pages.h"
#include "web/web_pages_services.h"
#include "web/xhtml_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

using essai::bien_forme;
using essai::tout_ascii;

size_t compter(const std::string& t, const std::string& motif) {
  size_t n = 0;
  for (size_t p = t.find(motif); p != std::string::npos; p = t.find(motif, p + motif.size())) ++n;
  return n;
}

class PagesPoules : public essai::PagesEssai {
 protected:
  // One round of `n` pools of the fixture's fencers (two a pool, the first pool with the
  // fencers named with markup characters).
  void round(int n) {
    ligne_tour(n, 1, 0, 2 * n);
    etat("poules", "en_cours", 1);
    put_prop(t_[0], StrToChaine("O'Brien & <Co>"), sym_nom());
    put_prop(nice_, StrToChaine("Nice \"Azur\""), sym_nom());
    put_prop(competition_, StrToSym("club"), StrToSym("HTML_tab_affiliation"));
    for (int i = 1; i <= n; ++i) {
      std::vector<Alo*> membres = i == 1 ? std::vector<Alo*>{t_[0], t_[1]} : tireurs(2);
      poules_.push_back(poule_de(1, i, membres));
    }
  }
  std::vector<Alo*> poules_;
};

TEST_F(PagesPoules, ARoundsPageHasAGridPerPoolWithEveryNameEscaped) {
  round(3);
  Alo* arbitre = entite("arbitre", 1, "[nom \"Ref <x>\"]");
  put_prop(poules_[0], liste1(arbitre), StrToSym("arbitre"));
  remplir(poules_[0], 1, 1);
  std::string titre, texte;
  ASSERT_TRUE(poules_en_html(false, page("poules1.htm"), 1, titre, texte, true, true));
  EXPECT_EQ(titre, "Poules");  // one round: no round number
  EXPECT_TRUE(bien_forme(texte));
  EXPECT_TRUE(tout_ascii(texte));
  EXPECT_EQ(compter(texte, "<table class=\"poule\""), 3u);
  EXPECT_EQ(compter(texte, "<p><small>&nbsp;</small></p>"), 2u);  // before pools 2 and 3
  EXPECT_NE(texte.find("O&apos;Brien &amp; &lt;Co&gt;"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("<Co>"), std::string::npos);
  EXPECT_NE(texte.find("Nice &quot;Azur&quot;"), std::string::npos);
  // The started pool names its referee, escaped, in the paragraph above its table.
  EXPECT_NE(texte.find("Ref &lt;x&gt;"), std::string::npos);
  EXPECT_EQ(texte.find("Ref <x>"), std::string::npos);
  // Two fencers a pool: each row has two grid cells, one of them the grey diagonal.
  EXPECT_EQ(compter(texte, " bgcolor=\"#CCCCCC\""), 6u);
  // The started pool's bout as the entry grid shows it: the winner's letter, the loser's score.
  EXPECT_NE(texte.find("<td class=\"HBD\">V</td>"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<td class=\"GBD\">2</td>"), std::string::npos);
  EXPECT_EQ(texte.find("file:///"), std::string::npos);
}

TEST_F(PagesPoules, ThePageWrittenToAFileGivesItsTitleAndAFailedWriteNone) {
  round(1);
  std::string titre, texte;
  EXPECT_TRUE(poules_en_html(true, page("poules1.htm"), 1, titre, texte, true, false));
  EXPECT_EQ(titre, "Poules");
  EXPECT_TRUE(bien_forme(essai::lire(page("poules1.htm"))));
  EXPECT_TRUE(fichier_existe(page("style.css")));
  creer_dossier(page("bloque.htm"));
  EXPECT_FALSE(poules_en_html(true, page("bloque.htm"), 1, titre, texte, true, false));
  EXPECT_TRUE(titre.empty());
}

// The pools phase publishes its rounds through the web seam: the page writers are the web
// library's, the web folder and the publisher stand in.
class PublieurPages : public ServicesWebPages {
 public:
  std::string dossier;
  std::vector<std::string> publies;
  std::vector<std::pair<int, std::string>> pages;
  std::string repertoire_web() override { return dossier; }
  bool HTTPhtmlEnvoi_actif() override { return true; }
  void publier_fichiers(const std::vector<std::string>& c) override {
    publies.insert(publies.end(), c.begin(), c.end());
  }
  bool enregistrer_page_publiee(const std::string& f, int n, const std::string& t) override {
    pages.emplace_back(n, t);
    return true;
  }
};

TEST_F(PagesPoules, ThePoolsPhasePublishesTheRoundWithTheWebWriterEscapedAndWellFormed) {
  round(2);
  PublieurPages w;
  w.dossier = page("");
  creer_dossier(w.dossier);
  installer_services_web(&w);
  demander_publication_poules();
  ASSERT_TRUE(html_poules(1, true));
  ASSERT_FALSE(w.publies.empty());
  EXPECT_EQ(w.publies[0], page("poules1.htm"));
  ASSERT_FALSE(w.pages.empty());
  EXPECT_EQ(w.pages[0], std::make_pair(106, std::string("Poules")));
  const std::string t = essai::lire(page("poules1.htm"));
  EXPECT_TRUE(bien_forme(t));
  EXPECT_EQ(compter(t, "<table class=\"poule\""), 2u);
  EXPECT_NE(t.find("O&apos;Brien &amp; &lt;Co&gt;"), std::string::npos);
  EXPECT_EQ(t.find("<Co>"), std::string::npos);
}

TEST_F(PagesPoules, ARefereeIsShownBeforeThePoolStartsOnlyWithTheAlwaysOption) {
  round(1);
  Alo* arbitre = entite("arbitre", 1, "[nom \"Juge\"]");
  put_prop(poules_[0], liste1(arbitre), StrToSym("arbitre"));
  std::string titre, texte;
  ASSERT_TRUE(poules_en_html(false, page("poules1.htm"), 1, titre, texte, true, true));
  EXPECT_EQ(texte.find("Juge"), std::string::npos);
  options_pages_web().arbitres_toujours = true;
  const bool fait = poules_en_html(false, page("poules1.htm"), 1, titre, texte, true, true);
  options_pages_web().arbitres_toujours = false;
  ASSERT_TRUE(fait);
  EXPECT_NE(texte.find("Juge"), std::string::npos);
}

TEST_F(PagesPoules, PagesAreRecordedInNumberOrderAndTheMenuListsThem) {
  EXPECT_TRUE(enregistrer_page_publiee(3000, "/w/clasfinal.htm", "Classement"));
  EXPECT_TRUE(enregistrer_page_publiee(2, "/w/tireurs.htm", "Tireurs"));
  EXPECT_TRUE(enregistrer_page_publiee(8, "formule.htm", "Formule"));
  EXPECT_FALSE(enregistrer_page_publiee(2, "/w/tireurs.htm", "Tireurs & <arbitres>"));
  std::vector<int> numeros;
  for (Alo* l = get_prop(competition_, StrToSym("listeFichiersWeb")); consp(l); l = cdr(l))
    numeros.push_back(nieme_entier(car(l), 0));
  EXPECT_EQ(numeros, (std::vector<int>{2, 8, 3000}));
  const std::string menu = menu_html("Club #1", "Open & co", "Epee \"H\"");
  EXPECT_TRUE(bien_forme("<div>" + menu + "</div>")) << menu;
  EXPECT_EQ(compter(menu, "<li>"), 4u);
  EXPECT_NE(menu.find("Organisme=Club%20%231&amp;Event=Open%20%26%20co&amp;Compe=Epee%20%22H%22"
                      "&amp;Page=tireurs.htm\">Tireurs &amp; &lt;arbitres&gt;</a>"),
            std::string::npos)
      << menu;
  const std::string index = page_index_redirection("Club #1", "E", "C");
  EXPECT_NE(index.find("URL=/index.php?Organisme=Club%20%231&amp;Event=E&amp;Compe=C\""),
            std::string::npos)
      << index;
  oublier_pages_publiees();
  EXPECT_EQ(compter(menu_html("o", "e", "c"), "<li>"), 1u);  // the competition link alone
}

TEST_F(PagesPoules, ChromiumRendersARoundOfSixtyPoolsWithACellPerBout) {
  SAUTER_SANS_CHROMIUM();
  round(60);
  std::string titre, texte;
  const std::string chemin = page("poules1.htm");
  ASSERT_TRUE(poules_en_html(true, chemin, 1, titre, texte, true, false));
  const std::optional<std::string> dom = essai::dom_rendu(chemin, "web_poules_60");
  ASSERT_TRUE(dom.has_value());
  EXPECT_EQ(dom->find("\xef\xbf\xbd"), std::string::npos);
  // The foot's accented words, written as references, read back as their characters.
  EXPECT_NE(dom->find("actualis\xc3\xa9"), std::string::npos);
  EXPECT_EQ(essai::occurrences(*dom, "<table class=\"poule\""), 60u);
  // Two fencers a pool, two grid cells a fencer.
  EXPECT_EQ(essai::occurrences(*dom, "class=\"HGBD\"") + essai::occurrences(*dom, "class=\"HBD\"") +
                essai::occurrences(*dom, "class=\"GBD\"") +
                essai::occurrences(*dom, "class=\"BD\""),
            60u * 4u);
}

TEST_F(PagesPoules, ChromiumRendersTheGeneralRankingOfFourHundredFencers) {
  SAUTER_SANS_CHROMIUM();
  std::vector<Alo*> classes = t_;
  for (int i = 0; i < 396; ++i)
    classes.push_back(entite("tireur", 100 + i, "[nom \"N" + std::to_string(i) + "\"]"));
  put_prop(classes[0], StrToChaine("\xc9lodie <1>"), sym_nom());
  ranger_general(classes);
  std::string titre, texte;
  const std::string chemin = page("clasfinal.htm");
  ASSERT_TRUE(classement_general_en_html(chemin, 1, false, titre, texte));
  const std::optional<std::string> dom = essai::dom_rendu(chemin, "web_classement_400");
  ASSERT_TRUE(dom.has_value());
  EXPECT_EQ(dom->find("\xef\xbf\xbd"), std::string::npos);
  EXPECT_NE(dom->find("\xc3\x89lodie &lt;1&gt;"), std::string::npos);
  EXPECT_EQ(essai::occurrences(*dom, "<td class=\"GBD\""), 400u);  // one row a fencer
  EXPECT_EQ(essai::occurrences(*dom, "bgcolor=\"#F7F74C\""), 1u);
}

TEST(AdressesVideo, OnlyHttpAndHttpsAddressesAreLinked) {
  const std::vector<std::pair<std::string, bool>> cas = {
      {"https://video.example/p1", true},
      {"HTTP://video.example/p1", true},
      {"javascript:alert(1)", false},
      {"data:text/html,x", false},
      {"file:///etc/passwd", false},
      {"//video.example", false},
      {"https://a b", false},
      {"http://x\"onclick=\"y", true},
      {"", false},
      {"https://", false},
  };
  for (const auto& [adresse, acceptee] : cas)
    EXPECT_EQ(adresse_video_acceptee(adresse), acceptee) << adresse;
}

}  // namespace
}  // namespace valdore
