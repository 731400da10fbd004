// A competition published on the stand-in web service from its entries to its final ranking,
// at the level of the services: a refused connection told in words, then the accepted one;
// at the entries, the full republication sends the redirect page, the competitors' page and
// the menu; once the pools are drawn, the round's pools page; a bout stored while the round
// is fenced sends the pools page again once the delay between uploads has passed on the
// program's clock, not before; the bracket's page as its matches are stored; at the end, the
// full republication sends every page again (the bracket's too, though its tables did not
// change since) with the round's ranking and the general ranking, and the navigation menu on
// the service lists every page, in page-number order.
//
// The shell's own publishers (competitors, general ranking) are stand-ins that publish the
// list writers' pages as the shell does.
#include "base/texts.h"
#include "bracket_play.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/formula.h"
#include "pools/pool_pages.h"
#include "support/shown_dialogs.h"
#include "tables/constitution.h"
#include "tables/propagation.h"
#include "tables/table_fixture.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/table_web_files.h"
#include "web/list_pages.h"
#include "web_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

class ParcoursPublication : public essai::PublicationEssai {
 protected:
  void SetUp() override {
    PublicationEssai::SetUp();
    creer_dossier(dossier_ / "Web");
    const std::string web = dossier_ / "Web";
    CrochetsPublication& h = crochets_publication();
    h.repertoire_web = [web] { return web; };
    h.publier_competiteurs = [this](bool) {
      std::string titre, t;
      liste_en_html(StrToSym("tireur"), "", true, titre, t);
      publier("tireurs.htm", 2, titre, t);
    };
    h.publier_clas_gene = [this] {
      std::string titre, t;
      if (!classement_general_en_html("", 1, true, titre, t)) return false;
      publier("clasfinal.htm", 3000, titre, t);
      services().pages().publier_menu_html();
      return true;
    };
  }
  void TearDown() override {
    vider_cache_tableaux();
    crochets_publication() = CrochetsPublication{};
    PublicationEssai::TearDown();
  }
  void publier(const std::string& fichier, int numero, const std::string& titre,
               const std::string& texte) {
    services().pages().publier_fichier_http(fichier, texte);
    services().enregistrer_page_publiee(fichier, numero, titre);
  }
  // The tables after the round: an A4 of its four fencers in their order, every match won
  // by the better seed.
  void tableaux_a4() {
    crochets_tableaux_.dossier = dossier_.chemin();
    installer_crochets_tableaux(&crochets_tableaux_);
    installer_services_tableaux_moteur();
    table("Fichier_web");  // the web files of the tables, one a series by default
    Alo* a = StrToSym("a");
    Alo* s = entite("suite_tableaux", 1,
                    "[nom a] [nomSy a] [critere_constitution classement_initial] "
                    "[origines ((classement_initial 1 4))]");
    put_prop(s, liste2(nom_tableau(a, 4), nom_tableau(a, 2)), StrToSym("LesTableaux"));
    for (int t : {4, 2}) {
      Alo* d = entite("description_tableau", t, "[suite a] [taille " + std::to_string(t) + "]");
      put_prop(d, nom_tableau(a, t), sym_nom());
      if (t == 4) put_prop(d, nom_tableau(a, 2), StrToSym("destination_vainqueurs"));
    }
    Alo* l = nullptr;
    for (size_t i = t_.size(); i-- > 0;)
      l = cons(liste3(StrToSym("q"), IntToEnt(static_cast<int>(i) + 1), t_[i]), l);
    stocker_classement("clas_fin_poules", 100, l);
    // The constitution asks to confirm the number of fencers.
    dialogues_.ajouter_reponse(repondre(resultats::oui));
    ASSERT_TRUE(constituer());
    essai::jouer_tableaux(15, 8, 3);
  }
  essai::CrochetsEssai crochets_tableaux_;
  // The pages of the menu on the service, in its order.
  std::vector<std::string> menu() {
    std::vector<std::string> r;
    const std::string m = page("menu.html");
    for (size_t p = m.find("Page="); p != std::string::npos; p = m.find("Page=", p + 1))
      r.push_back(m.substr(p + 5, m.find('"', p) - p - 5));
    return r;
  }
};

TEST_F(ParcoursPublication, FromTheEntriesToTheFinalRankingEveryPageReachesTheService) {
  // A wrong password: the user is told why in words, and nothing is published.
  connexion().etat().mot_de_passe = "wrong";
  connexion().connecter();
  attendre_reponse();
  ASSERT_FALSE(connexion().etat().connecte);
  EXPECT_NE(essai::message_dernier_dialogue().find(texte("badpasswd")), std::string::npos);
  connexion().etat().mot_de_passe = "secret";
  connecter_et_confirmer();
  ASSERT_TRUE(connexion().etat().connecte);

  // The entries.
  etat("debut", nullptr, 0);
  services().pages().publier_tout_html();
  vider_file();
  EXPECT_NE(page("index.php").find("Organisme=cercle%20%231"), std::string::npos);
  EXPECT_NE(page("tireurs.htm").find(get_prop_texte(t_[3], sym_nom())), std::string::npos);
  EXPECT_EQ(menu(), std::vector<std::string>{"tireurs.htm"});

  // The pools drawn and being fenced, no bout yet: the round's page.
  ligne_tour(1, 2, 0, 4);
  etat("poules", "en_cours", 1);
  Alo* p = poule_de(1, 1, t_);
  EXPECT_TRUE(html_poules_et_publier(1, true));
  vider_file();
  const std::string avant = page("poules1.htm");
  ASSERT_FALSE(avant.empty());
  EXPECT_EQ(menu(), (std::vector<std::string>{"tireurs.htm", "poules1.htm"}));

  // A bout stored: the round is marked for the web. The main timer asks for the round's page
  // every second: within the delay between uploads (10 s by default) nothing goes, once it
  // has passed the page goes again with the bout.
  bout(p, 0, 1, 3);
  maj_complete_poule(p, tour_de_poules_formule(1), 1);
  put_prop(tour_de_poules_no(1), sym_vrai(), StrToSym("ModifWeb"));
  ASSERT_EQ(services().delai_min_html_s(), 10);
  int secondes = 0;
  for (; secondes < 15 && page("poules1.htm") == avant; ++secondes) {
    horloge_.avancer(1000);
    html_poules(1, false);
    vider_file();
  }
  EXPECT_EQ(secondes, 10) << "the stored bout's page went after " << secondes << " s";
  EXPECT_EQ(get_prop(tour_de_poules_no(1), StrToSym("ModifWeb")), nullptr);

  // Every bout fenced, the round closed, the tables fenced, the competition over: everything
  // again, the table pages written anew though none of their tables changed since.
  remplir(p, 1, 1);
  fermer_tour();
  tableaux_a4();
  // The main timer publishes the tables' pages as their matches are stored.
  faire_fichiers_web_tableaux(true, false);
  vider_file();
  EXPECT_FALSE(page("tableaua.htm").empty());
  ranger_general(t_);
  etat("termine", nullptr, 1);
  services().pages().publier_tout_html();
  vider_file();
  const std::vector<std::string> attendu = {"tireurs.htm", "poules1.htm", "claspoules1.htm",
                                            "tableaua.htm", "clasfinal.htm"};
  EXPECT_EQ(menu(), attendu);
  for (const std::string& f : attendu) EXPECT_FALSE(page(f).empty()) << f;
  EXPECT_NE(page("clasfinal.htm").find(get_prop_texte(t_[0], sym_nom())), std::string::npos);
  EXPECT_NE(page("tableaua.htm").find(get_prop_texte(t_[3], sym_nom())), std::string::npos);
  EXPECT_NE(page("claspoules1.htm").find(get_prop_texte(t_[0], sym_nom())), std::string::npos);
}

}  // namespace
}  // namespace valdore
