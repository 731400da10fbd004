// The list and ranking pages on a small competition: the fencers' list (present fencers in
// series order, its title before and after the start), the affiliation columns, the general
// ranking (medal colours, the status column only when someone has a status, the first rank
// given), the ranking after a round and, while the round is fenced, the provisional ranking on
// the main computer and no page on an auxiliary one, the exempted, the documents language,
// the web mode without local files, and the page services installed behind the web seam.
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "page_fixture.h"
#include "pools/pool_pages.h"
#include "pools/provisional_ranking.h"
#include "services/web_services.h"
#include "web/list_pages.h"
#include "web/publication_services.h"
#include "web/web_pages_services.h"
#include "web/xhtml_pages.h"

namespace valdore {
namespace {

using essai::bien_forme;
using essai::cellules;
using essai::lire;
using essai::poser;

class PagesListes : public essai::PagesEssai {
 protected:
  void TearDown() override {
    options_html().langue_documents = false;
    liberer_textes(table_documents());
    PagesEssai::TearDown();
  }
  // The fencers' list in the local mode; its text (the file holds the same).
  std::string liste_tireurs(std::string* titre = nullptr) {
    std::string t, texte;
    EXPECT_TRUE(liste_en_html(sym("tireur"), page("tireurs.htm"), false, t, texte));
    EXPECT_EQ(lire(page("tireurs.htm")), texte + "\r\n");
    EXPECT_TRUE(bien_forme(texte));
    if (titre) *titre = t;
    return texte;
  }
  std::string classement_general(int premier = 1) {
    std::string titre, texte;
    EXPECT_TRUE(classement_general_en_html(page("clasfinal.htm"), premier, false, titre, texte));
    EXPECT_EQ(titre, texte_maj("clas_gene"));
    EXPECT_TRUE(bien_forme(texte));
    return texte;
  }
  // The bgcolor of each data row, in order.
  static std::vector<std::string> couleurs(const std::string& page) {
    std::vector<std::string> r;
    size_t p = page.find("</tr>");
    while ((p = page.find("<tr", p)) != std::string::npos) {
      const size_t f = page.find('>', p);
      const std::string tr = page.substr(p, f - p);
      const size_t c = tr.find("bgcolor=\"");
      r.push_back(c == std::string::npos ? "" : tr.substr(c + 9, 7));
      p = f;
    }
    return r;
  }
  // A round of pools being fenced: one pool of the four fencers, one bout in, and its
  // provisional ranking computed.
  void tour_en_cours() {
    ligne_tour(1, 0, 2, 4);
    etat("poules", "en_cours", 1);
    Alo* p = poule_de(1, 1, t_);
    bout(p, 0, 1, 2);
    maj_complete_poule(p, tour_de_poules_formule(1), 1);
    calculer_classement_provisoire();
  }
};

TEST_F(PagesListes, TheFencersListShowsThePresentInSeriesOrderTitledByTheCountThenByThePresent) {
  for (size_t i = 0; i < t_.size(); ++i)
    put_prop(t_[i], IntToEnt(4 - static_cast<int>(i)), sym("serie"));
  Alo* absent = tireur(9, "ZED");
  put_prop(absent, sym("absent"), sym("presence"));
  std::string titre;
  std::string p = liste_tireurs(&titre);
  EXPECT_EQ(titre, "Tireurs");
  EXPECT_NE(p.find("<h3>Tireurs (4)</h3>"), std::string::npos) << p;
  EXPECT_NE(p.find("<table class=\"liste\" summary=\"Tireurs (4)\">"), std::string::npos);
  EXPECT_EQ(p.find("ZED"), std::string::npos);
  EXPECT_EQ(cellules(p, "td", 1)[1], "D");
  EXPECT_EQ(cellules(p, "td", 4)[1], "A");
  EXPECT_EQ(cellules(p, "td", 1)[0], "1");
  EXPECT_NE(p.find("<td class=\"GBD\" align=\"right\">&nbsp;1&nbsp;</td>"), std::string::npos) << p;
  EXPECT_NE(p.find("<!-- refresh-termine -->"), std::string::npos);
  // Once the competition has started: the agreed word and the count.
  etat("poules", "constitution", 1);
  p = liste_tireurs();
  EXPECT_NE(p.find("<h3>Tireurs (pr&#233;sents - 4)</h3>"), std::string::npos) << p;
  EXPECT_TRUE(essai::tout_ascii(p));
}

// Names keep every character on the page: a backslash, texts that look like references, and
// the Western page's characters of 0x80-0x9F, written as references like every character
// outside ASCII.
TEST_F(PagesListes, TheFencersPageKeepsEveryCharacterOfTheNames) {
  put_prop(t_[0], StrToChaine("BACK\\SLASH"), sym("nom"));
  put_prop(t_[1], StrToChaine("&lol9; &#0; &#xD800;"), sym("nom"));
  put_prop(t_[2], StrToChaine("\x8C\x80\x93\x94\x85 \xC9"), sym("nom"));
  const std::string p = liste_tireurs();
  EXPECT_NE(p.find("BACK\\SLASH"), std::string::npos) << p;
  EXPECT_NE(p.find("&amp;lol9; &amp;#0; &amp;#xD800;"), std::string::npos) << p;
  EXPECT_NE(p.find("&#338;&#8364;&#8220;&#8221;&#8230; &#201;"), std::string::npos) << p;
  EXPECT_TRUE(essai::tout_ascii(p));
}

TEST_F(PagesListes, TheAffiliationKindChoosesTheColumn) {
  struct Cas {
    const char* genre;
    std::vector<std::string> ligne;  // serie, nom, prenom, affiliation
    std::string entete;              // the affiliation column's label ("" when not checked)
  };
  const std::vector<Cas> cas = {
      {"club", {"1", "A", "P", "Lyon"}, ""},
      {"nation", {"1", "A", "P", "FRA"}, ""},
      {"ligue", {"1", "A", "P", "IDF"}, "Ligue"},
  };
  for (const Cas& c : cas) {
    put_prop(competition_, sym(c.genre), sym("HTML_tab_affiliation"));
    const std::string p = liste_tireurs();
    EXPECT_EQ(cellules(p, "td", 1), c.ligne) << c.genre;
    EXPECT_EQ(cellules(p, "th", 0).size(), 4u) << c.genre;
    if (!c.entete.empty()) EXPECT_EQ(cellules(p, "th", 0)[3], c.entete) << c.genre;
  }
  // Without the option a national competition shows the clubs.
  put_prop(competition_, nullptr, sym("HTML_tab_affiliation"));
  put_prop(competition_, sym("national"), sym("domaine_compe"));
  EXPECT_EQ(cellules(liste_tireurs(), "td", 1)[3], "Lyon");
}

TEST_F(PagesListes, TheGeneralRankingHasMedalColoursAndItsStatusColumnOnlyWhenNeeded) {
  ranger_general({t_[0], t_[1], t_[2], t_[3]});
  std::string p = classement_general();
  EXPECT_EQ(couleurs(p), (std::vector<std::string>{"#F7F74C", "#C3C3C3", "#B58231", "#FFCCCC"}));
  EXPECT_EQ(cellules(p, "th", 0).size(), 4u) << "rank, name, first name, nation: no status";
  EXPECT_NE(p.find("<h3>Classement g&#233;n&#233;ral (il y a 4 tireurs)</h3>"), std::string::npos)
      << p;
  EXPECT_NE(p.find("<!-- refresh-en-cours -->"), std::string::npos);
  // A withdrawal shows the status column; the finished competition is final.
  put_prop(t_[3], sym("a"), sym("status"));
  put_prop(formule_, sym("termine"), sym("etat"));
  p = classement_general();
  ASSERT_EQ(cellules(p, "th", 0).size(), 5u);
  EXPECT_EQ(cellules(p, "td", 4)[4], "DNF");
  EXPECT_EQ(cellules(p, "td", 1)[4], "");
  EXPECT_NE(p.find("<!-- refresh-termine -->"), std::string::npos);
  // Ranks shifted from the first rank given: the first row third, bronze.
  p = classement_general(3);
  EXPECT_EQ(cellules(p, "td", 1)[0], "3");
  EXPECT_EQ(couleurs(p)[0], "#B58231");
  // The ranking properties are cleared after the page.
  EXPECT_EQ(get_prop(t_[0], sym("rang")), nullptr);
}

TEST_F(PagesListes,
       WhileTheRoundIsFencedTheMainComputerShowsTheProvisionalRankingAndAnAuxiliaryNone) {
  tour_en_cours();
  std::string titre, texte;
  EXPECT_TRUE(classement_poules_en_html('T', page("claspoules1.htm"), 1, titre, texte, false));
  EXPECT_EQ(titre, "-");
  EXPECT_TRUE(bien_forme(texte));
  EXPECT_EQ(lire(page("claspoules1.htm")), texte + "\r\n");
  EXPECT_NE(texte.find("<h3><span style=\"color: rgb(153, 0, 0);\">Classement provisoire, tour 1 "
                       "(il y a 2 tireurs)</span></h3>"),
            std::string::npos)
      << texte;
  EXPECT_NE(
      texte.find("<p><span style=\"color: rgb(153, 0, 0);\"><small><i>qualifi&#233;++ = "
                 "qualification probable "
                 "&nbsp; &#233;limin&#233;-- = &#233;limination probable</i></small></span></p>"),
      std::string::npos)
      << texte;
  EXPECT_NE(texte.find("<!-- refresh-en-cours -->"), std::string::npos);
  EXPECT_NE(texte.find("align=\"center\""), std::string::npos) << "the group column";
  // The final ranking after the pools is not provisional.
  EXPECT_FALSE(classement_poules_en_html('F', page("clasfinpoules.htm"), 1, titre, texte, false));
  EXPECT_EQ(titre, "");
  // An auxiliary computer makes no page.
  supprimer_fichier(page("claspoules1.htm"));
  fixer_mode_auxiliaire(true);
  EXPECT_FALSE(classement_poules_en_html('T', page("claspoules1.htm"), 1, titre, texte, false));
  EXPECT_EQ(titre, "");
  EXPECT_EQ(texte, "");
  EXPECT_FALSE(fichier_existe(page("claspoules1.htm")));
}

TEST_F(PagesListes, TheRankingAfterARoundAndItsExempted) {
  ligne_tour(1, 0, 2, 4, 1);
  etat("tableaux", "en_cours", 1);
  ranger("claspou_fin_1.txt", 1, {{"q", t_[0]}, {"q", t_[1]}, {"e", t_[2]}, {"e", t_[3]}});
  std::string titre, texte;
  EXPECT_TRUE(classement_poules_en_html('T', page("claspoules1.htm"), 1, titre, texte, false));
  EXPECT_EQ(titre, "Classement des poules, tour 1 (il y a 4 tireurs)");
  EXPECT_TRUE(bien_forme(texte));
  EXPECT_EQ(couleurs(texte),
            (std::vector<std::string>{"#CCFFCC", "#CCFFCC", "#FFCCCC", "#FFCCCC"}));
  EXPECT_EQ(cellules(texte, "td", 1).back(), "qualifi&#233;");
  // No ranking of that round: no page.
  EXPECT_FALSE(classement_poules_en_html('T', page("claspoules2.htm"), 2, titre, texte, false));
  EXPECT_EQ(titre, "");
  // The exempted of the round, under a title without the round's number (a single round).
  EXPECT_FALSE(exemptes_en_html(page("exemptes1.htm"), 1, false, titre, texte));
  EXPECT_EQ(titre, "");
  ranger("claspou_init_1.txt", 1, {{"x", t_[0]}, {"q", t_[1]}, {"q", t_[2]}});
  EXPECT_TRUE(exemptes_en_html(page("exemptes1.htm"), 1, false, titre, texte));
  EXPECT_EQ(titre, "Exempt\xe9s");
  EXPECT_TRUE(bien_forme(texte));
  EXPECT_EQ(cellules(texte, "td", 1)[1], "A");
  EXPECT_TRUE(cellules(texte, "td", 2).empty());
}

TEST_F(PagesListes, PagesComeInTheDocumentsLanguageWhenAskedAndTheMainLanguageIsBackAfter) {
  ASSERT_TRUE(charger_fichier_textes(table_documents(),
                                     dossier_textes_ressources() + "/textes_eng.txt", false,
                                     SorteTextes::documents));
  ranger_general({t_[0]});
  std::string titre, texte;
  ASSERT_TRUE(classement_general_en_html(page("clasfinal.htm"), 1, false, titre, texte));
  EXPECT_NE(texte.find("<h3>Classement g&#233;n&#233;ral"), std::string::npos)
      << "not asked: the main language";
  options_html().langue_documents = true;
  ASSERT_TRUE(classement_general_en_html(page("clasfinal.htm"), 1, false, titre, texte));
  EXPECT_NE(texte.find("<h3>General ranking (there is 1 fencer)</h3>"), std::string::npos) << texte;
  EXPECT_EQ(&table_active(), &table_principale());
  EXPECT_EQ(texte_maj("clas_gene"), "Classement g\xe9n\xe9ral");
}

TEST_F(PagesListes, TheWebModeReturnsThePageAndNamesNoLocalFile) {
  put_prop(competition_, sym("drapeau"), sym("HTML_tab_affiliation"));
  poser(ressources_ / "Drapeaux/FRA_dp.jpg", "j");
  EXPECT_NE(liste_tireurs().find("file:///"), std::string::npos)
      << "the local mode shows the flag file";
  ranger_general({t_[0], t_[1]});
  std::string titre, liste, classement;
  EXPECT_TRUE(liste_en_html(sym("tireur"), page("web_tireurs.htm"), true, titre, liste));
  EXPECT_TRUE(classement_general_en_html(page("web_clasfinal.htm"), 1, true, titre, classement));
  for (const std::string* p : {&liste, &classement}) {
    EXPECT_TRUE(bien_forme(*p));
    EXPECT_EQ(p->find("file:///"), std::string::npos);
    EXPECT_NE(p->find("src=\"drapeauxpng/FRA_dp.png\""), std::string::npos);
    EXPECT_NE(p->find("<!--link and script-->"), std::string::npos);
  }
  EXPECT_FALSE(fichier_existe(page("web_tireurs.htm")));
  EXPECT_FALSE(fichier_existe(page("web_clasfinal.htm")));
}

TEST_F(PagesListes, TheWebSeamAnswersWithThePageWriters) {
  EXPECT_FALSE(services_web().pages_html_disponibles());
  installer_services_publication_web();
  EXPECT_TRUE(services_web().pages_html_disponibles());
  EXPECT_FALSE(services_web().disponible());
  std::string titre, texte;
  EXPECT_TRUE(
      services_web().liste_en_html(sym("tireur"), page("tireurs.htm"), false, titre, texte));
  EXPECT_TRUE(fichier_existe(page("tireurs.htm")));
  // The generic list through the seam: the given fields, entities and headings.
  Alo* champs = liste2(sym_nom(), sym("nation1"));
  Alo* entites = liste2(t_[1], t_[0]);
  EXPECT_TRUE(services_web().liste_html(false, "", 'N', texte, false, false, true, 0, "Sous-titre",
                                        "Titre", champs, entites, sym("tireur")));
  liberer_cellules(champs);
  liberer_cellules(entites);
  EXPECT_TRUE(bien_forme(texte));
  EXPECT_EQ(cellules(texte, "td", 1), (std::vector<std::string>{"B", "ITA"}));
  EXPECT_NE(texte.find("<h4>Sous-titre</h4>"), std::string::npos);
  EXPECT_EQ(texte.find("<i>"), std::string::npos) << "marker N: no refresh note";
  ranger_general({t_[0]});
  EXPECT_TRUE(
      services_web().classement_general_en_html(page("clasfinal.htm"), 1, false, titre, texte));
  EXPECT_TRUE(fichier_existe(page("clasfinal.htm")));
}

}  // namespace
}  // namespace valdore
