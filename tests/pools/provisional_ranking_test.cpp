// The provisional ranking of a round being fenced: when it is computed and stored, and the
// groups and reasons read back on the fencers.
#include "pools/pool_store.h"
#include "pools/provisional_ranking.h"
#include "pools/ranking_store.h"
#include "round_fixture.h"
#include "services/pool_services.h"

#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

class ClassementProvisoire : public TourEssai {
 protected:
  // Group and reason of the fencer: "3 0d", "-1", "? ", "abandon abandon".
  static std::string groupe(Alo* e) {
    Alo* g = get_prop(e, StrToSym("groupeG"));
    Alo* r = get_prop(e, StrToSym("raison"));
    return AloToTexte(g) + (r ? " " + AloToTexte(r) : std::string());
  }
  // Computes and reads back; the entities in ranking order as their names.
  std::string lire() {
    calculer_classement_provisoire();
    int e = 0, n = 0;
    Alo* l = classement_provisoire(e, n);
    std::string t;
    for (Alo* c = l; consp(c); c = cdr(c)) t += get_prop_texte(car(c), sym_nom());
    liberer_cellules(l);
    entites_ = e;
    lignes_ = n;
    return t;
  }
  // Only the bout of the first two sheet places.
  void premier_bout(Alo* p, int t, int n) {
    bout(p, 0, 1, 2);
    maj_complete_poule(p, tour_de_poules_formule(t), n);
  }
  int entites_ = 0, lignes_ = 0;
};

TEST_F(ClassementProvisoire, OnlyForARoundQualifyingThroughTheRankingAlone) {
  std::vector<Alo*> t = tireurs(4);
  Alo* rt = ligne_tour(1, 1, 2, 4);
  etat("poules", "en_cours", 1);
  premier_bout(poule_de(1, 1, t), 1, 1);
  EXPECT_TRUE(classement_provisoire_du());
  EXPECT_TRUE(services_poules().classement_provisoire_du());
  services_poules().calculer_classement_provisoire();
  EXPECT_FALSE(classement_provisoire_du());
  EXPECT_EQ(entree_classement("claspou_prov.txt"), nullptr);
  // The last round adding up earlier rounds has none either.
  put_prop(rt, IntToEnt(0), StrToSym("qualifies_par_poule"));
  put_prop(formule_, IntToEnt(2), StrToSym("qual_fin_poules_sur"));
  calculer_classement_provisoire();
  EXPECT_EQ(entree_classement("claspou_prov.txt"), nullptr);
  put_prop(formule_, IntToEnt(1), StrToSym("qual_fin_poules_sur"));
  calculer_classement_provisoire();
  ASSERT_NE(entree_classement("claspou_prov.txt"), nullptr);
  EXPECT_EQ(get_prop_entier(entree_classement("claspou_prov.txt"), StrToSym("nutour")), 100);
  // Not while the round is being constituted.
  marquer_modifie(poule_en_cache(1, 1), "essai");
  etat("poules", "constitution", 1);
  EXPECT_FALSE(classement_provisoire_du());
  int e = -1, n = -1;
  EXPECT_EQ(classement_provisoire(e, n), nullptr);
  EXPECT_EQ(e + n, 0);
}

TEST_F(ClassementProvisoire, EverybodyQualifiesExceptTheWithdrawn) {
  std::vector<Alo*> t = tireurs(6);
  ligne_tour(2, 0, 6, 6);
  etat("poules", "en_cours", 1);
  premier_bout(poule_de(1, 1, {t[0], t[1], t[2], t[3]}), 1, 1);
  Alo* p2 = poule_de(1, 2, {t[4], t[5]});
  retrait(p2, t[5], "a");
  maj_complete_poule(p2, tour_de_poules_formule(1), 2);
  // The fencers without a bout in a pool still open are not ranked yet; E, alone in a pool
  // now complete, has no bout to fence and stands on his index of 0.
  EXPECT_EQ(lire(), "AEBF");
  EXPECT_EQ(entites_, 6);
  EXPECT_EQ(lignes_, 4);
  for (int i : {0, 1, 4}) EXPECT_EQ(groupe(t[static_cast<size_t>(i)]), "3 tt") << i;
  EXPECT_EQ(groupe(t[5]), "abandon abandon");
  EXPECT_EQ(get_prop_entier(t[1], StrToSym("rangg")), 3);
}

// Six pools and twelve places: an unbeaten fencer who has fenced all bouts qualifies before
// the other pools end; one without a victory is out.
TEST_F(ClassementProvisoire, SureOfTheirPlaceBeforeTheOtherPoolsEnd) {
  std::vector<Alo*> t = tireurs(24);
  ligne_tour(6, 0, 12, 24);
  etat("poules", "en_cours", 1);
  for (int n = 1; n <= 6; ++n) {
    const size_t k = static_cast<size_t>(n - 1) * 4;
    Alo* p = poule_de(1, n, {t[k], t[k + 1], t[k + 2], t[k + 3]});
    if (n == 1)
      remplir(p, 1, 1);
    else
      premier_bout(p, 1, n);
  }
  lire();
  EXPECT_EQ(lignes_, 14);
  EXPECT_EQ(groupe(t[0]), "3 0d");
  EXPECT_EQ(groupe(t[3]), "-2 0v");
}

// Every bout fenced: fencers tied at the last qualifying rank with room for only one are
// undetermined; with room for both, their one defeat is enough.
TEST_F(ClassementProvisoire, TiedAtTheLastPlaceWhenEverythingIsFenced) {
  std::vector<Alo*> t = tireurs(6);
  Alo* rt = ligne_tour(2, 0, 3, 6);
  etat("poules", "en_cours", 1);
  remplir(poule_de(1, 1, {t[0], t[2], t[4]}), 1, 1);
  remplir(poule_de(1, 2, {t[1], t[3], t[5]}), 1, 2);
  struct Cas {
    int places;
    std::string b;
  };
  for (const Cas& c : {Cas{3, "?"}, Cas{4, "3 1d"}}) {
    put_prop(rt, IntToEnt(c.places), StrToSym("qualifies_indice"));
    EXPECT_EQ(lire(), "ABCDEF");
    EXPECT_EQ(groupe(t[0]), "3 0d");
    EXPECT_EQ(groupe(t[2]), c.b) << c.places;
    EXPECT_EQ(groupe(t[3]), c.b) << c.places;
    EXPECT_EQ(groupe(t[4]), "-2 0v");
  }
}

// Two fencers sharing a rank on both sides of the present line are undetermined.
TEST_F(ClassementProvisoire, TiedAcrossThePresentLine) {
  std::vector<Alo*> t = tireurs(8);
  ligne_tour(2, 0, 3, 8);
  etat("poules", "en_cours", 1);
  premier_bout(poule_de(1, 1, {t[0], t[2], t[4], t[6]}), 1, 1);
  premier_bout(poule_de(1, 2, {t[1], t[3], t[5], t[7]}), 1, 2);
  Alo* p1 = poule_en_cache(1, 1);
  Alo* feuille = get_prop(p1, StrToSym("les_tir_feuille"));
  Alo* gagnant1 = car(feuille);
  Alo* perdant1 = cadr(feuille);
  if (force_[perdant1] < force_[gagnant1]) std::swap(gagnant1, perdant1);
  lire();
  EXPECT_EQ(lignes_, 4);
  EXPECT_EQ(groupe(gagnant1), "?");
  EXPECT_EQ(groupe(perdant1), "-1");
}

// A withdrawn fencer used to be put inside or outside the qualifying places like any other
// once the reading of the present line came to him.
TEST_F(ClassementProvisoire, WithdrawnFencerStaysOnNeitherSideOfTheLine) {
  std::vector<Alo*> t = tireurs(6);
  ligne_tour(2, 0, 3, 6);
  etat("poules", "en_cours", 1);
  Alo* p1 = poule_de(1, 1, {t[0], t[1]});
  retrait(p1, t[0], "a");
  maj_complete_poule(p1, tour_de_poules_formule(1), 1);
  premier_bout(poule_de(1, 2, {t[2], t[3], t[4], t[5]}), 1, 2);
  lire();
  EXPECT_EQ(lignes_, 4);
  EXPECT_EQ(groupe(t[0]), "abandon abandon");
}

}  // namespace
}  // namespace valdore::essai
