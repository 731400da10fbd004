// The referee activity over the bouts of the tables: roles per column, the video appeals
// (who is concerned, the source, the three-letter decision code), the ratios rounded half to
// even, the video mode from a chosen table of the main suite, and the HTML page of the
// activity written through the web pages' seam.
#include "competition/competition_file.h"
#include "lang/symbol_lookup.h"
#include "lang/values.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "pools/pool_pages.h"
#include "referees_pistes/referee_activity.h"
#include "referees_pistes/referees_pistes_services.h"
#include "services/web_services.h"
#include "support/service_guard.h"
#include "tables/table_fixture.h"

#include <fstream>

namespace valdore {
namespace {

class ActiviteTableaux : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    t_ = tireurs(8);
    serie("a", 8, 2, "((classement_initial 1 8))");
    put_prop(description("a2"), IntToEnt(1), sym("rang_premier_vainqueur"));
    ASSERT_TRUE(initialisation_donnees_tableaux("essai"));
    put_prop(formule_, sym("tableaux"), sym("etat"));
    put_prop(formule_, sym("en_cours"), sym("etatTour"));
    TFicheEntites& ta = table("arbitre");
    for (const char* n : {"A", "B", "V", "C", "D"}) {
      Alo* e = StrToAlo(std::string("{[nom \"") + n + "\"] [presence " +
                        (n[0] == 'D' ? "absent" : "present") + "]}");
      put_prop(e, sym("arbitre"), sym_classe());
      ta.inserer_ligne(e);
      arbitres_[n[0]] = e;
    }
    a8_ = get_tableau(StrToSym("a8"));
    // Bout 1: A referee, B assistant, V video; five appeals, the last one malformed.
    match(1, 0, 7, true, {a('A'), a('B')}, a('V'),
          "(\"|FR|BBC\" \"|ref|ABC\" \"|VR|BAB\" \"x|DT|BCB\" \"|FL|BB\")");
    // Bout 2: A alone, four appeals that keep everything.
    match(2, 1, 6, true, {a('A')}, nullptr, "(\"|FR|BBB\" \"|FR|BBB\" \"|FR|BBB\" \"|FR|BBB\")");
    // Bout 3, not finished yet: C.
    match(3, 2, 5, false, {a('C')}, nullptr, "()");
  }
  void TearDown() override {
    marquer_arbitres_activite(-1);
    TableauxEssai::TearDown();
  }
  Alo* a(char n) { return arbitres_[n]; }
  void match(int n, int t1, int t2, bool fini, std::vector<Alo*> arbitres, Alo* video,
             const std::string& appels) {
    Alo* m = match_no(a8_, n);
    Alo* l = liste_match(m);
    poser(l, 0, t_[static_cast<size_t>(t1)]);
    poser(l, 1, t_[static_cast<size_t>(t2)]);
    if (fini) poser(l, M_VAINQUEUR, t_[static_cast<size_t>(t1)]);
    Alo* la = nullptr;
    for (auto it = arbitres.rbegin(); it != arbitres.rend(); ++it) la = cons(*it, la);
    put_prop(m, la, sym("arbitre"));
    if (video) put_prop(m, video, sym("arbitreVideo"));
    put_prop(m, StrToAlo(appels), sym("appels_video"));
  }
  int entier(char n, const char* cle) { return get_prop_entier(a(n), sym(cle)); }
  std::string texte_de(char n, const char* cle) { return AloToTexte(get_prop(a(n), sym(cle))); }
  static int global(const char* cle) {
    return get_prop_entier(val_symbole(sym("compteurs_appels")), sym(cle));
  }
  static std::string noms(Alo* l) {
    std::string r;
    for (Alo* x = l; consp(x); x = cdr(x)) r += get_prop_texte(car(x), sym("nom"));
    return r;
  }

  essai::GardeServices garde_;
  std::vector<Alo*> t_;
  std::map<char, Alo*> arbitres_;
  Alo* a8_ = nullptr;
};

TEST_F(ActiviteTableaux, AppealsCountAgainstTheRefereeOfTheBoutWithTheirSourceAndDecision) {
  Alo* l = calculer_activite_arbitres(3, false, PorteeActivite{}, true);
  // Only referees and video referees of finished bouts are listed (the assistant is not),
  // in the reverse of the table's order.
  EXPECT_EQ(noms(l), "VA");
  liberer_cellules(l);
  EXPECT_EQ(entier('A', "matches"), 2);
  EXPECT_EQ(entier('B', "matches"), 0);
  EXPECT_EQ(entier('V', "matches"), 1);
  EXPECT_EQ(texte_de('A', "@t8"), "(2 0 0)");
  EXPECT_EQ(texte_de('B', "@t8"), "(0 0 1)");
  EXPECT_EQ(texte_de('V', "@t8"), "(0 1 0)");
  EXPECT_EQ(entier('A', "total"), 20);
  EXPECT_EQ(entier('B', "total"), 2);
  // The malformed code is ignored; abstentions count only globally.
  EXPECT_EQ(entier('A', "appeal"), 8);
  EXPECT_EQ(entier('A', "vref_remain"), 5);
  EXPECT_EQ(entier('A', "vref_change"), 1);
  EXPECT_EQ(entier('A', "decision_remain"), 5);
  EXPECT_EQ(entier('A', "decision_change"), 1);
  EXPECT_EQ(entier('B', "appeal"), 0);
  // 5/8 = 62.5% and 1/8 = 12.5%: halves go to the even integer.
  EXPECT_EQ(texte_de('A', "ratio_vref_agree"), "62%");
  EXPECT_EQ(texte_de('A', "ratio_decision_change"), "12%");
  Alo* par_match = get_prop(a('A'), sym("requests_per_bout"));
  ASSERT_TRUE(par_match && par_match->genre() == Genre::decimal);
  EXPECT_DOUBLE_EQ(static_cast<Decimal*>(par_match)->valeur, 4.0);
  EXPECT_EQ(get_prop(a('V'), sym("ratio_vref_agree")), nullptr);  // no appeal, no ratio
  const struct {
    const char* cle;
    int n;
  } globaux[] = {{"appeal", 8},           {"appeal_tir", 5},      {"appeal_arbi", 1},
                 {"appeal_video", 1},     {"appeal_decisive", 1}, {"appeal_arbi_abs", 1},
                 {"appeal_video_abs", 1}, {"vref_remain", 5},     {"vref_change", 1},
                 {"decision_remain", 5},  {"decision_change", 1}};
  for (const auto& g : globaux) EXPECT_EQ(global(g.cle), g.n) << g.cle;
  EXPECT_EQ(colonnes_activite(), (std::vector<std::string>{"@t8", "@total"}));
}

TEST_F(ActiviteTableaux, RolesFilterTheCountersAndOpenCountsUnfinishedBoutsAndEveryPresentReferee) {
  const struct {
    int roles;
    int a_matches, v_matches;
  } cas[] = {{1, 2, 0}, {2, 0, 1}, {10, 2, 1}};
  for (const auto& c : cas) {
    calculer_activite_arbitres(c.roles, false, PorteeActivite{}, false);
    EXPECT_EQ(entier('A', "matches"), c.a_matches) << c.roles;
    EXPECT_EQ(entier('V', "matches"), c.v_matches) << c.roles;
    EXPECT_EQ(texte_de('V', "@t8"), "(0 1 0)") << c.roles;  // the columns count every role
  }
  Alo* l = calculer_activite_arbitres(3, true, PorteeActivite{}, true);
  EXPECT_EQ(noms(l), "CVBA");  // the present ones; D is absent
  liberer_cellules(l);
  EXPECT_EQ(entier('C', "matches"), 1);
  // The table being assigned left out: nothing counted.
  PorteeActivite sauf;
  sauf.tableaux_exclus.push_back("a8");
  calculer_activite_arbitres(3, true, sauf, false);
  EXPECT_EQ(entier('A', "total"), 0);
  EXPECT_EQ(global("appeal"), 0);
}

TEST_F(ActiviteTableaux, TheVideoModeCountsFromTheChosenTableOfTheMainSuiteDown) {
  PorteeActivite video;
  video.video = true;
  port_.choix_faits = {1};  // "Main tableau of 8"
  Alo* l = calculer_activite_arbitres(1, false, video, true);
  EXPECT_EQ(video.premier_tableau_video, 8);
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), "Indicate the first tableau of the video refereeing");
  EXPECT_EQ(noms(l), "A");
  liberer_cellules(l);
  EXPECT_EQ(entier('A', "appeal"), 8);
  // From the table of 4: the bouts of the table of 8 are left out.
  PorteeActivite de4;
  de4.video = true;
  port_.choix_faits = {2};
  calculer_activite_arbitres(1, false, de4, false);
  EXPECT_EQ(de4.premier_tableau_video, 4);
  EXPECT_EQ(entier('A', "appeal"), 0);
  EXPECT_EQ(entier('A', "matches"), 0);
}

// A web pages stand-in that records the list page asked.
struct PagesEnregistrees : ServicesWeb {
  bool pages = true;
  int appels = 0;
  std::string chemin, h3, champs, entites, classe;
  bool pages_html_disponibles() const override { return pages; }
  bool liste_html(bool ecrire, const std::string& c, char, std::string&, bool, bool, bool web, int,
                  const std::string&, const std::string& titre, Alo* ch, Alo* e, Alo* cl) override {
    ++appels;
    EXPECT_TRUE(ecrire);
    EXPECT_FALSE(web);
    chemin = c;
    h3 = titre;
    champs = AloToTexte(ch);
    classe = AloToTexte(cl);
    for (Alo* x = e; consp(x); x = cdr(x))
      entites += get_prop_texte(car(x), sym("nom")) + "=" +
                 std::to_string(get_prop_entier(car(x), sym("total"))) + " ";
    std::ofstream(c) << "<html></html>";
    return true;
  }
};

TEST_F(ActiviteTableaux, TheHtmlPageOfTheActivityGoesThroughTheWebPagesWriter) {
  PagesEnregistrees web;
  installer_services_web(&web);
  BureauEnregistreur bureau;
  installer_bureau(&bureau);
  DialoguesEnregistres dialogues;
  installer_dialogues(&dialogues);
  dossiers_competition().competition = dossier_.chemin() + "/compe";
  ServicesArbitresPistes arbitres;
  put_prop(sym("arbitre"), StrToAlo("(nomprenom @ nation1)"), sym("champs_activ2"));
  // Without the page writers: said, nothing written.
  web.pages = false;
  arbitres.document_activite_arbitres(1);
  EXPECT_EQ(web.appels, 0);
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("partie_pas_encore_disponible"));
  // As a document: "arbitres.htm" in the auxiliary folder, opened; the activity cleared after.
  web.pages = true;
  options_html().en_fichier = false;
  arbitres.document_activite_arbitres(1);
  ASSERT_EQ(web.appels, 1);
  const std::string aux = dossier_.chemin() + "/compe-AUX/arbitres.htm";
  EXPECT_EQ(web.chemin, aux);
  EXPECT_EQ(web.h3, titre_activite(""));
  EXPECT_EQ(web.classe, "arbitre");
  EXPECT_EQ(web.champs, "(nomprenom @t8 @total nation1)");
  EXPECT_EQ(web.entites, "V=2 A=20 ");
  ASSERT_FALSE(bureau.documents().empty());
  EXPECT_EQ(bureau.documents().back(), aux);
  EXPECT_EQ(get_prop(a('A'), sym("total")), nullptr);
  // To a file: the save dialog names the page; nothing is opened.
  options_html().en_fichier = true;
  const std::string choisi = dossier_.chemin() + "/page.htm";
  dialogues.ajouter_reponse(ReponseDialogue::fichier(choisi));
  const size_t ouverts = bureau.documents().size();
  arbitres.document_activite_arbitres(1);
  ASSERT_EQ(web.appels, 2);
  EXPECT_EQ(web.chemin, choisi);
  EXPECT_EQ(dialogues.dernier().demande_fichier.nom_initial, "arbitres.htm");
  const std::string titre = texte("fichier_HTML") + ", " + texte_pluriel("arbitre");
  EXPECT_EQ(dialogues.dernier().titre.substr(1), titre.substr(1));
  EXPECT_EQ(bureau.documents().size(), ouverts);
  // Over an existing file, refused: nothing written.
  port_.reponses = {false};
  dialogues.ajouter_reponse(ReponseDialogue::fichier(choisi));
  arbitres.document_activite_arbitres(1);
  EXPECT_EQ(web.appels, 2);
  options_html().en_fichier = false;
  dossiers_competition().competition.clear();
}

}  // namespace
}  // namespace valdore
