// Placement: plain seeding, the shift by quarters with its bye restrictions, byes spread over
// levels, and first-round meetings undone.
#include "tables/placement.h"
#include "tables/table_fixture.h"

#include <map>

namespace valdore {
namespace {

class Placement : public essai::TableauxEssai {
 protected:
  // A series "a" with one table of n places, separating by club.
  Alo* preparer(int n, bool par_club) {
    Alo* s = serie("a", n, n, "((classement_initial 1 64))");
    if (par_club) put_prop(s, StrToSym("club"), StrToSym("critere_decal_1"));
    initialisation_donnees_tableaux("essai");
    return s;
  }
  static std::vector<Alo*> sous(const std::vector<Alo*>& v, size_t n) {
    return {v.begin(), v.begin() + static_cast<long>(n)};
  }
};

TEST_F(Placement, PlainSeedingGivesTheByesToTheBestSeeds) {
  std::vector<Alo*> t = tireurs(6);
  Alo* s = preparer(8, false);
  Alo* a8 = get_tableau(StrToSym("a8"));
  ASSERT_TRUE(placer_tableau(s, t, a8));
  // Seeds 1, 8, 5, 4, 3, 6, 7, 2 at places 1..8: seeds 7 and 8 are byes.
  Alo* l1 = liste_match(match_no(a8, 1));
  EXPECT_EQ(nieme(l1, 0), t[0]);
  EXPECT_TRUE(est_nobody(nieme(l1, 1)));
  EXPECT_EQ(nieme(l1, M_VAINQUEUR), t[0]);
  EXPECT_EQ(nieme(liste_match(match_no(a8, 4)), M_VAINQUEUR), t[1]);
  // The winners of the byes are already in the next table.
  EXPECT_EQ(nieme(liste_match(match_no(tableau_en_cache(StrToSym("a4")), 1)), 0), nullptr);
}

TEST_F(Placement, RestrictedShiftKeepsTheByesOfTheMissingSeeds) {
  std::vector<Alo*> t = tireurs(6, {"A", "B"});
  Alo* s = preparer(8, true);
  std::vector<Alo*> places;
  port_.reponses = {true};
  affecteEtDecale(8, t, criteres_decalage(s), places, ordre_placement(8));
  // Places of seeds 7 and 8 (places 7 and 2) are byes whatever the conflicts.
  EXPECT_TRUE(est_nobody(places[7]));
  EXPECT_TRUE(est_nobody(places[2]));
  for (int p : {1, 3, 4, 5, 6, 8}) EXPECT_FALSE(est_nobody(places[static_cast<size_t>(p)])) << p;
}

TEST_F(Placement, RestrictingTheByesToTheirSeedsPlacesEveryEntrant) {
  std::vector<Alo*> t = tireurs(10, {"A", "B", "C"});
  Alo* s = preparer(16, true);
  const std::vector<int> ordre = ordre_placement(16);
  std::vector<Alo*> places;
  port_.reponses = {true};
  port_.choix_faits = {1};
  affecteEtDecale(16, t, criteres_decalage(s), places, ordre);
  // The 6 entrants facing a bye sit on the places of seeds 1..6.
  std::map<Alo*, int> seed_de;
  for (int k = 1; k <= 16; ++k)
    seed_de[places[static_cast<size_t>(ordre[static_cast<size_t>(k - 1)])]] = k;
  for (size_t i = 0; i < 6; ++i) EXPECT_LE(seed_de[t[i]], 6) << i;
  // Every entrant is placed once; the other places are byes, none is left empty.
  int byes = 0;
  for (int p = 1; p <= 16; ++p) {
    ASSERT_NE(places[static_cast<size_t>(p)], nullptr) << p;
    byes += est_nobody(places[static_cast<size_t>(p)]);
  }
  EXPECT_EQ(byes, 6);
  for (Alo* e : t) EXPECT_EQ(std::count(places.begin(), places.end(), e), 1);
}

TEST_F(Placement, FencersOfOneClubEndInDifferentQuarters) {
  // Fencers 4, 8, 12, 16 share club A (i mod 4 == 0).
  std::vector<Alo*> t = tireurs(16, {"A", "B", "C", "D"});
  Alo* s = preparer(16, true);
  std::vector<Alo*> places;
  affecteEtDecale(16, t, criteres_decalage(s), places, ordre_placement(16));
  std::vector<int> quarts;
  for (int p = 1; p <= 16; ++p)
    if (get_prop(places[static_cast<size_t>(p)], StrToSym("club1")) ==
        get_prop(t[3], StrToSym("club1")))
      quarts.push_back((p - 1) / 4);
  std::sort(quarts.begin(), quarts.end());
  EXPECT_EQ(quarts, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Placement, ByesSpreadOverTheLevels) {
  std::vector<Alo*> t = tireurs(21);
  put_prop(formule_, IntToEnt(8), StrToSym("tableaux_par_niveau"));
  struct Cas {
    size_t n;
    std::vector<int> entrants_par_niveau;
  };
  for (const Cas& c : {Cas{21, {7, 7, 7}}, Cas{19, {7, 6, 6}}, Cas{16, {8, 8}}}) {
    std::vector<Alo*> e = sous(t, c.n);
    ASSERT_TRUE(repartir_trous_niveaux(e));
    ASSERT_EQ(e.size(), c.entrants_par_niveau.size() * 8) << c.n;
    for (size_t niveau = 0; niveau < c.entrants_par_niveau.size(); ++niveau) {
      int n = 0;
      for (size_t k = 0; k < 8; ++k) n += !est_nobody(e[niveau * 8 + k]);
      EXPECT_EQ(n, c.entrants_par_niveau[niveau]) << c.n << " level " << niveau;
    }
    EXPECT_EQ(get_prop_entier(formule_, StrToSym("nb_tab_niveaux")),
              static_cast<int>(c.entrants_par_niveau.size()));
  }
  std::vector<Alo*> peu = sous(t, 3);
  EXPECT_FALSE(repartir_trous_niveaux(peu));
}

TEST_F(Placement, AFirstRoundMeetingAlreadyFencedIsUndone) {
  std::vector<Alo*> t = tireurs(16);
  serie("b", 2, 2, "((classement_initial 17 18))");
  Alo* s = preparer(16, false);
  initialisation_donnees_tableaux("essai");
  // Seeds 1 and 16 already met in B2.
  Alo* b2 = get_tableau(StrToSym("b2"));
  poser(liste_match(match_no(b2, 1)), M_TIREUR1, t[0]);
  poser(liste_match(match_no(b2, 1)), M_TIREUR2, t[15]);
  EXPECT_FALSE(deja_rencontres(t[15], t[0]).empty());
  Alo* a16 = get_tableau(StrToSym("a16"));
  port_.reponses = {true};
  ASSERT_TRUE(placer_tableau(s, t, a16));
  // The opponents of seeds 1 and 2 (places 2 and 15) are exchanged.
  EXPECT_EQ(nieme(liste_match(match_no(a16, 1)), 1), t[14]);
  EXPECT_EQ(nieme(liste_match(match_no(a16, 8)), 0), t[15]);
}

}  // namespace
}  // namespace valdore
