// The team-pool items of the pools window, reached by triggering their menu actions through
// the toolkit: who starts in the round (asked once, stored on the round, told), the draw of
// the low positions of the round's team matches, the team sheet of a match in progress (or
// the information that its line-ups are not typed yet); and the captions of the pools and
// tables windows set again after a change of the texts, as a language change does.
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/symbol_lookup.h"
#include "platform/qt/qt_form.h"
#include "pools/formula.h"
#include "pools/pool_entry.h"
#include "pools/pool_store.h"
#include "pools/windows/pools_window.h"
#include "services/document_services.h"
#include "support/service_guard.h"
#include "tables/table_fixture.h"
#include "tables/team_matches.h"
#include "tables/windows/tables_window.h"
#include "ui/help_window.h"

#include <QAction>
#include <QApplication>

#include <string>

namespace valdore {
namespace {

// A round of one team pool of two teams, being fenced; the tables window installed, as
// start-up does, so that the pools window's team items reach the team matches.
class FenetrePoulesEquipes : public essai::TableauxEssai {
 protected:
  struct Ordre : essai::ServicesPoulesEssai {
    Alo* ordre_pour_lettre(Alo*, char) override { return liste2(IntToEnt(1), IntToEnt(2)); }
  };
  struct Documents : ServicesDocuments {
    bool disponible() const override { return true; }
    void document_new(Alo* m) override { modeles.push_back(m); }
    std::vector<Alo*> modeles;
  };
  void SetUp() override {
    TableauxEssai::SetUp();
    put_prop(competition_, sym("par_equipes"), sym("type_compe"));
    installer_services_poules(&ordre_bouts_);
    installer_services_documents(&documents_);
    installer_fenetre_tableaux();
    for (const char* nom : {"FRANCE", "ITALIE"}) {
      Alo* e = garder(creer_objet());
      put_prop(e, StrToChaine(nom), sym_nom());
      equipes_.push_back(e);
    }
    poule_ = creer_objet();
    put_prop(poule_, IntToEnt(1), sym("nutour"));
    put_prop(poule_, IntToEnt(1), sym("numero"));
    put_prop(poule_, liste2(equipes_[0], equipes_[1]), sym("les_tir_feuille"));
    put_prop(poule_,
             liste2(liste2(liste1(sym("***")), liste2(nullptr, nullptr)),
                    liste2(liste2(nullptr, nullptr), liste1(sym("***")))),
             sym("grille"));
    put_prop(formule_, sym("poules"), sym("etat"));
    put_prop(formule_, sym("en_cours"), sym("etatTour"));
    put_prop(formule_, IntToEnt(1), sym("nutour"));
    Alo* tour = garder(creer_objet());
    put_prop(tour, IntToEnt(1), sym("nombre_poules"));
    tour_ = ligne_formule("tour_de_poules", tour);
    PortPoulesSaisie port;
    port.get_poule = [this](int, int n, const std::string&) { return n == 1 ? poule_ : nullptr; };
    port.grille_poule = [this](Alo*) { return get_prop(poule_, sym("grille")); };
    port.nb_poules_courant = [] { return 1; };
    port.marquer_modifie = [this](Alo*, const std::string&) { ++marques_; };
    installer_port_poules_saisie(port);
    ChoixMatchPoule c;
    c.libre = [this](const std::string& libelle, int) {
      libelle_choix_ = libelle;
      BoutChoisi b;
      b.accepte = true;
      b.poule = 1;
      b.numero = 1;
      b.place1 = 1;
      b.place2 = 2;
      return b;
    };
    installer_choix_match_poule(c);
    fiche_poules_fenetre().lancer_poules(false);
    // The pool store holds the round's pool (the phase set-up above empties it).
    mettre_poule_cache(1, 1, poule_);
  }
  void TearDown() override {
    installer_services_poules(&poules_);
    vider_poules();
    fiche_aide().cacher();
    TableauxEssai::TearDown();
  }
  // Triggers a menu item of the pools window through its Qt action.
  void declencher(const char* nom) {
    TFichePoules& f = fiche_poules_fenetre();
    FenetreQt q(f);
    q.synchroniser();
    QAction* a = q.action_de(*f.element(nom));
    ASSERT_NE(a, nullptr) << nom;
    ASSERT_TRUE(a->isEnabled()) << nom;
    a->trigger();
    QApplication::processEvents();
  }
  Alo* rencontre() { return element_grille(grille_plus(poule_), 1, 0); }

  essai::GardeServices garde_;
  Ordre ordre_bouts_;
  Documents documents_;
  std::vector<Alo*> equipes_;
  Alo* poule_ = nullptr;
  Alo* tour_ = nullptr;
  int marques_ = 0;
  std::string libelle_choix_;
};

TEST_F(FenetrePoulesEquipes, WhoStartsIsAskedOnceStoredOnTheRoundAndTold) {
  put_prop(competition_, sym("mixte"), sym("sexe"));
  fiche_poules_fenetre().lancer_poules(false);
  port_.choix_faits.push_back(1);  // the girls start
  declencher("QuiCommenceChoix");
  EXPECT_EQ(get_prop(tour_, sym("d_abord")), sym("feminin"));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("filles_commencent"));
  // Asked again, the round keeps its choice and only tells it.
  port_.montres.clear();
  port_.choix_faits.push_back(2);
  declencher("QuiCommenceChoix");
  EXPECT_EQ(get_prop(tour_, sym("d_abord")), sym("feminin"));
  ASSERT_EQ(port_.montres.size(), 1u);
  EXPECT_EQ(port_.montres.back(), texte("filles_commencent"));
  // Outside the pools phase the item does nothing.
  put_prop(formule_, sym("tableaux"), sym("etat"));
  EXPECT_EQ(qui_commence_poules(true), nullptr);
}

TEST_F(FenetrePoulesEquipes, TheLowPositionsAreDrawnForTheRoundsTeamMatchesAndReported) {
  TFichePoules& f = fiche_poules_fenetre();
  EXPECT_EQ(f.element("QuiEst1_4_choix")->legende(), texte_deter_qui_1_4());
  EXPECT_EQ(get_prop(rencontre(), sym("avant")), nullptr);
  declencher("QuiEst1_4_choix");
  Alo* avant = get_prop(rencontre(), sym("avant"));
  ASSERT_NE(avant, nullptr);
  EXPECT_TRUE(EntToInt(avant) == 0 || EntToInt(avant) == 1);
  EXPECT_EQ(marques_, 1);
  EXPECT_TRUE(fiche_aide().visible());
  EXPECT_NE(fiche_aide().MemoAide.texte().find("FRANCE"), std::string::npos);
}

TEST_F(FenetrePoulesEquipes, TheTeamMatchInProgressShowsItsSheetOnceItsLineUpsAreTyped) {
  // The window keeps the item hidden; shown here so that the toolkit can trigger it.
  fiche_poules_fenetre().element("Rencontreencours1")->fixer_visible(true);
  // No line-ups yet: the information, no document.
  declencher("Rencontreencours1");
  EXPECT_EQ(libelle_choix_, texte("rencontre_affi"));
  ASSERT_FALSE(port_.montres.empty());
  EXPECT_EQ(port_.montres.back(), texte("pas_ordre_tir"));
  EXPECT_TRUE(documents_.modeles.empty());
  // One line-up only is still incomplete.
  Alo* m = rencontre();
  put_prop(m, liste2(liste1(equipes_[0]), nullptr), sym("tireur"));
  EXPECT_TRUE(tireurs_non_definis(m));
  declencher("Rencontreencours1");
  EXPECT_TRUE(documents_.modeles.empty());
  // Both line-ups: the team sheet of that match, with its scores.
  put_prop(m, liste2(liste1(equipes_[0]), liste1(equipes_[1])), sym("tireur"));
  EXPECT_FALSE(tireurs_non_definis(m));
  declencher("Rencontreencours1");
  ASSERT_EQ(documents_.modeles.size(), 1u);
  Alo* modele = documents_.modeles[0];
  EXPECT_EQ(get_prop(modele, sym("type")), sym("team_sheets"));
  EXPECT_NE(get_prop(modele, sym("avecScore")), nullptr);
  EXPECT_EQ(get_prop(modele, sym("champs")), sym("champs_feuilles_rencontre"));
  Alo* entites = get_prop(modele, sym("les_entites_a_imp"));
  ASSERT_TRUE(consp(entites));
  EXPECT_EQ(cdr(entites), nullptr);
  EXPECT_EQ(EntToInt(car(car(entites))), 1001);
  EXPECT_EQ(cadr(car(entites)), m);
}

TEST_F(FenetrePoulesEquipes, BothWindowsTakeTheirCaptionsAgainAfterTheTextsChange) {
  TFichePoules& p = fiche_poules_fenetre();
  TFicheTableaux& t = fenetre_tableaux();
  const std::string avant_deroulement = texte_brut("deroulement");
  const std::string avant_const = texte_brut("const_poules");
  const std::string avant_tableau = texte_brut("const_tableau");
  ajouter_texte(table_active(), "deroulement", "progress");
  ajouter_texte(table_active(), "const_poules", "make the pools");
  ajouter_texte(table_active(), "const_tableau", "make the table");
  p.legendes();
  t.legendes();
  const std::string deroulement = p.BtnDeroulement.legende();
  const std::string constitution = p.element("constitution2")->legende();
  const std::string tableau_deroulement = t.BtnDeroulement.legende();
  const std::string tableau_constitution =
      t.PopupMenuDeroulement.trouver("constitution2")->legende();
  ajouter_texte(table_active(), "deroulement", avant_deroulement);
  ajouter_texte(table_active(), "const_poules", avant_const);
  ajouter_texte(table_active(), "const_tableau", avant_tableau);
  p.legendes();
  t.legendes();
  EXPECT_EQ(deroulement, "Progress");
  EXPECT_EQ(constitution, "Make the pools");
  EXPECT_EQ(tableau_deroulement, "Progress");
  EXPECT_EQ(tableau_constitution, "Make the table");
  EXPECT_EQ(p.BtnDeroulement.legende(), texte_maj("deroulement"));
  // The menus were only captioned again: no item was added.
  const size_t n = t.PopupMenuPistes.trouver("URLvideolive1")->nombre();
  t.legendes();
  EXPECT_EQ(t.PopupMenuPistes.trouver("URLvideolive1")->nombre(), n);
  EXPECT_EQ(n, 3u);
}

}  // namespace
}  // namespace valdore
