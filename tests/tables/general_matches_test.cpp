// The general match objects: one per table match and per pool bout, refreshed from the match
// lists and the pool grids, found by table and number, stamped, and written as change texts
// for the other stations.
#include "lang/symbol_lookup.h"
#include "pools/pool_folders.h"
#include "pools/pool_services_layer.h"
#include "pools/pool_store.h"
#include "tables/general_matches.h"
#include "tables/table_fixture.h"
#include "tables/team_matches.h"

namespace valdore {
namespace {

class MatchsGen : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    vider_matchs_gen();
    t_ = tireurs(8);
    serie("a", 4, 2, "((classement_initial 1 4))");
    serie("b", 4, 2, "((classement_initial 1 4))");
    classement_poules({t_[0], t_[1], t_[2], t_[3]});
    initialisation_donnees_tableaux("essai");
    a4_ = get_tableau(sym("a4"));
    b4_ = get_tableau(sym("b4"));
    // Match 1 of A4 between the first two fencers.
    Alo* l = liste_match(match_no(a4_, 1));
    poser(l, M_TIREUR1, t_[0]);
    poser(l, M_TIREUR2, t_[1]);
  }
  void TearDown() override {
    vider_matchs_gen();
    TableauxEssai::TearDown();
  }
  std::vector<Alo*> t_;
  Alo* a4_ = nullptr;
  Alo* b4_ = nullptr;
};

TEST_F(MatchsGen, ATableMatchIsMirroredWithItsStatusesAndStamps) {
  creer_matchs_gen_tableau(nullptr, a4_, 0);
  ASSERT_EQ(nombre_matchs_gen(), 2u);
  Alo* o = match_gen_tableau(sym("a4"), 1);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(get_prop(o, sym("tireur1")), t_[0]);
  EXPECT_EQ(get_prop_entier(o, sym("phase")), 1);  // no round of pools: 0 + 1
  EXPECT_EQ(get_prop_entier(o, sym("statutMatch")), 0);
  // One stamp for the whole table, on the matches and on the objects.
  const int64_t d = services_reseau().date_OED_de(o);
  EXPECT_GT(d, 0);
  EXPECT_EQ(services_reseau().date_OED_de(match_no(a4_, 1)), d);
  EXPECT_EQ(services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 2)), d);

  // Competitor 1 (the second) wins 15-10.
  Alo* l = liste_match(match_no(a4_, 1));
  poser(l, M_RESULTAT1, IntToEnt(10));
  poser(l, M_RESULTAT2, IntToEnt(15));
  poser(l, M_VAINQUEUR, t_[1]);
  EXPECT_EQ(maj_match_gen_tableau(a4_, 1), o);
  EXPECT_EQ(get_prop(o, sym("statut1")), sym("d"));
  EXPECT_EQ(get_prop(o, sym("statut2")), sym("v"));
  EXPECT_EQ(get_prop_entier(o, sym("score1")), 10);
  EXPECT_EQ(get_prop_entier(o, sym("score2")), 15);
  EXPECT_EQ(get_prop_entier(o, sym("statutMatch")), 2);
  const int64_t d2 = services_reseau().date_OED_de(o);
  EXPECT_GT(d2, d);
  EXPECT_GT(d2, services_reseau().date_OED_de(match_no(a4_, 1)));  // the object's stamp comes after

  // Unchanged: no new stamp.
  bool change = true;
  maj_match_gen_tableau_suite(a4_, 1, true, change);
  EXPECT_FALSE(change);
  EXPECT_EQ(services_reseau().date_OED_de(o), d2);

  // A forfeit of competitor 0: its status, no score, and the other wins.
  poser(l, M_RESULTAT1, sym("forfait"));
  maj_match_gen_tableau(a4_, 1);
  EXPECT_EQ(get_prop(o, sym("statut1")), sym("forfait"));
  EXPECT_EQ(get_prop(o, sym("score1")), nullptr);
  EXPECT_EQ(get_prop(o, sym("statut2")), sym("v"));
  EXPECT_EQ(get_prop_entier(o, sym("statutMatch")), 2);
}

TEST_F(MatchsGen, TheMatchStateFromTwoStatuses) {
  struct Cas {
    const char *a, *b;
    int attendu;
  } cas[] = {{"abandon", "forfait", 3}, {"v", "d", 1}, {"w", nullptr, 1},
             {nullptr, "exclusion", 1}, {"d", "v", 2}, {"abandon", nullptr, 2},
             {nullptr, nullptr, 0},     {"c", "c", 0}};
  for (const Cas& c : cas)
    EXPECT_EQ(statut_match_gen(c.a ? sym(c.a) : nullptr, c.b ? sym(c.b) : nullptr), c.attendu)
        << c.a << " " << c.b;
}

TEST_F(MatchsGen, ChangeTextsHoldOnlyWhatChangedAfterTheStamp) {
  creer_matchs_gen_tableau(nullptr, a4_, 0);
  creer_matchs_gen_tableau(nullptr, b4_, 0);
  int64_t haut = 0;
  std::string texte;
  ASSERT_TRUE(liste_matchs_gen_modifies(false, 0, texte, haut));
  EXPECT_EQ(texte.rfind("[matches ({", 0), 0u);
  EXPECT_EQ(texte.substr(texte.size() - 5), "} )] ");
  const int64_t t = haut;
  // Nothing changed since t: empty, and the highest stamp is t itself (or above).
  ASSERT_TRUE(liste_matchs_gen_modifies(false, t, texte, haut));
  EXPECT_EQ(texte, "");
  EXPECT_EQ(haut, t);
  ASSERT_TRUE(liste_matchs_gen_modifies(false, t + 1000, texte, haut));
  EXPECT_EQ(haut, t + 1000);
  // No pool bouts at all.
  ASSERT_TRUE(liste_matchs_gen_modifies(true, 0, texte, haut));
  EXPECT_EQ(texte, "");

  // One match changes: only its object is written, with every key.
  Alo* l = liste_match(match_no(b4_, 2));
  poser(l, M_TIREUR1, t_[4]);
  maj_match_gen_tableau(b4_, 2);
  ASSERT_TRUE(liste_matchs_gen_modifies(false, t, texte, haut));
  EXPECT_GT(haut, t);
  EXPECT_NE(texte.find("[poultab b4]"), std::string::npos) << texte;
  EXPECT_NE(texte.find("[numero 2]"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("[poultab a4]"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("} {"), std::string::npos) << texte;  // one object

  // Two changed tables make one text of the selected keys.
  std::string tab;
  ASSERT_TRUE(liste_tableaux_modifies(0, tab, haut));
  EXPECT_EQ(tab.rfind("[tableaux ({", 0), 0u) << tab;
  EXPECT_EQ(tab.substr(tab.size() - 5), "} )] ");
  EXPECT_NE(tab.find("[nom a4]"), std::string::npos) << tab;
  EXPECT_NE(tab.find("[nom b4]"), std::string::npos) << tab;
  EXPECT_EQ(tab.find("les_matches"), std::string::npos) << tab;
}

TEST_F(MatchsGen, RebuildingATableReplacesItsObjectsInPlace) {
  creer_matchs_gen_tableau(nullptr, a4_, 0);
  creer_matchs_gen_tableau(nullptr, b4_, 0);
  const int64_t d = services_reseau().date_OED_de(match_no(a4_, 1));
  // Stamp -1 keeps each match's stamp.
  creer_matchs_gen_tableau(sym("a4"), a4_, -1);
  EXPECT_EQ(nombre_matchs_gen(), 4u);
  EXPECT_EQ(services_reseau().date_OED_de(match_gen_tableau(sym("a4"), 1)), d);
  // The rebuilt table's objects come last in the list.
  std::vector<Alo*> v = matchs_gen();
  EXPECT_EQ(get_prop(v[0], sym("PoulTab")), sym("b4"));
  EXPECT_EQ(get_prop(v[3], sym("PoulTab")), sym("a4"));
}

// Pool bouts over the pools layer's own store.
class MatchsGenPoules : public MatchsGen {
 protected:
  void SetUp() override {
    MatchsGen::SetUp();
    installer_services_pools();
    raz_dossiers_poules();
    const std::string d = dossier_.chemin();
    dossiers_poules().competition = [d] { return d; };
    Alo* l = nullptr;
    for (int k = 4; k >= 0; --k) l = cons(t_[static_cast<size_t>(k)], l);
    p_ = poule(1, 1, l, false, '?', nullptr, nullptr, false);
    liberer_cellules(l);
    mettre_poule_cache(1, 1, p_);
    // An order of bouts that names 5 before 1 and 5 before 2.
    put_prop(p_, StrToAlo("(1 2 3 4 5 1 2 3 5 4 1 3 5 2 4 1 3 5 4 2)"), sym("ordre_des_matches"));
  }
  void TearDown() override {
    vider_matchs_gen();
    vider_poules();
    raz_dossiers_poules();
    MatchsGen::TearDown();
  }
  Alo* p_ = nullptr;
};

TEST_F(MatchsGenPoules, APoolBoutKeepsThePlaceNamedFirstInTheOrder) {
  maj_poule_entiere_TO_match_gen(-1, 0, p_, 0);
  EXPECT_EQ(nombre_matchs_gen(), 10u);
  // A bout of the order that names the higher place first.
  Alo* ordre = get_prop(p_, sym("ordre_des_matches"));
  int a = 0, b = 0, n = 0, rang = 0;
  for (Alo* c = ordre; consp(c) && consp(cdr(c)); c = cddr(c)) {
    ++n;
    if (nieme_entier(c, 0) > nieme_entier(c, 1)) {
      a = nieme_entier(c, 0);
      b = nieme_entier(c, 1);
      rang = n;
      break;
    }
  }
  ASSERT_GT(a, 0) << AloToStr(ordre);
  EXPECT_TRUE(i_j_sont_selon_ordre_matchs_poule(p_, a - 1, b - 1));
  EXPECT_FALSE(i_j_sont_selon_ordre_matchs_poule(p_, b - 1, a - 1));
  // Place a beats place b 5-3.
  Alo* c1 = cellule_poule(p_, a - 1, b - 1);
  Alo* c2 = cellule_poule(p_, b - 1, a - 1);
  poser_case_poule(c1, sym("v"), IntToEnt(5));
  poser_case_poule(c2, sym("d"), IntToEnt(3));
  maj_match_gen_poule(p_, b - 1, a - 1);
  Alo* o = match_gen_poule(1, 1, b, a);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(get_prop_entier(o, sym("place1")), a);
  EXPECT_EQ(get_prop_entier(o, sym("place2")), b);
  EXPECT_EQ(get_prop_entier(o, sym("numero")), rang);
  EXPECT_EQ(get_prop(o, sym("statut1")), sym("v"));
  EXPECT_EQ(get_prop_entier(o, sym("score1")), 5);
  EXPECT_EQ(get_prop_entier(o, sym("score2")), 3);
  EXPECT_EQ(get_prop_entier(o, sym("statutMatch")), 1);
  EXPECT_EQ(get_prop(o, sym("tireur1")), nieme(get_prop(p_, sym("les_tir_feuille")), a - 1));
  // The stamp is kept on the bout's element of grille_plus.
  EXPECT_EQ(services_reseau().date_OED_de(o),
            services_reseau().date_OED_de(element_grille(grille_plus(p_), a - 1, b - 1)));
  std::string texte;
  int64_t haut = 0;
  ASSERT_TRUE(liste_matchs_gen_modifies(true, services_reseau().date_OED_de(o) - 1, texte, haut));
  EXPECT_NE(texte.find("[poultab 1]"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("} {"), std::string::npos) << texte;
  ASSERT_TRUE(liste_matchs_gen_modifies(false, 0, texte, haut));
  EXPECT_EQ(texte, "");
}

TEST_F(MatchsGenPoules, TheMainComputerDoesNotCreateAMissingPoolObject) {
  fixer_mode_developpement(true);
  maj_poule_TO_match_gen(p_, 0, 1, 0);
  EXPECT_EQ(nombre_matchs_gen(), 0u);
  bool trace = false;
  for (const std::string& l : console_attente())
    if (l.find("ERROR maj_poule_TO_match_gen, match_gen non trouv") != std::string::npos)
      trace = true;
  EXPECT_TRUE(trace);
  fixer_mode_developpement(false);
  // A station that opened the competition over the network creates it.
  fixer_ouvert_client_udp(true);
  maj_poule_TO_match_gen(p_, 0, 1, 0);
  EXPECT_EQ(nombre_matchs_gen(), 1u);
  fixer_ouvert_client_udp(false);
}

}  // namespace
}  // namespace valdore
