// Transfer of winners and losers and propagation of results down the destination tables.
#include "tables/propagation.h"
#include "tables/table_fixture.h"

namespace valdore {
namespace {

class Propagation : public essai::TableauxEssai {
 protected:
  void SetUp() override {
    TableauxEssai::SetUp();
    entites_ = tireurs(32);
    serie("a", 32, 2, "((classement_initial 1 32))");
    serie("b", 32, 2, "((battus_tableau a32))", "progression_naturelle");
    put_prop(description("a32"), StrToSym("b32"), StrToSym("destination_battus"));
    initialisation_donnees_tableaux("essai");
    a32_ = get_tableau(StrToSym("a32"));
    // Seed s in place order: the entity of seed s is entites_[s - 1].
    for (int k = 1; k <= 16; ++k) {
      Alo* l = liste_match(match_no(a32_, k));
      poser(l, M_TIREUR1, entites_[static_cast<size_t>(nieme_entier(l, M_RANG1) - 1)]);
      poser(l, M_TIREUR2, entites_[static_cast<size_t>(nieme_entier(l, M_RANG2) - 1)]);
    }
  }
  Alo* place(const char* tableau, int match, int position) {
    return nieme(liste_match(match_no(tableau_en_cache(StrToSym(tableau)), match)), position);
  }
  Alo* competiteur(int match, int position) {
    return nieme(liste_match(match_no(a32_, match)), position);
  }

  std::vector<Alo*> entites_;
  Alo* a32_ = nullptr;
};

TEST_F(Propagation, WinnersAndLosersGoToTheirPlaces) {
  for (int n : {1, 2, 3, 4}) {
    resultat(a32_, n, 0);
    EXPECT_TRUE(propage_resultat(a32_, n, false));
  }
  // Half size: match (n+1) div 2, upper place for odd n.
  EXPECT_EQ(place("a16", 2, 0), competiteur(3, 0));
  EXPECT_EQ(place("a16", 2, 1), competiteur(4, 0));
  // Same size: losers of odd matches go to the lower place, of even matches to the upper.
  EXPECT_EQ(place("b32", 1, 1), competiteur(1, 1));
  EXPECT_EQ(place("b32", 2, 0), competiteur(2, 1));
  EXPECT_FALSE(crochets_.signalements.empty());
  // A second identical propagation changes nothing.
  const size_t avant = crochets_.signalements.size();
  EXPECT_TRUE(propage_resultat(a32_, 3, false));
  EXPECT_EQ(crochets_.signalements.size(), avant);
}

TEST_F(Propagation, ALoserByAbandonSendsAByeThatWinsAtOnce) {
  Alo* l = liste_match(match_no(a32_, 1));
  poser(l, M_RESULTAT1, IntToEnt(3));
  poser(l, M_RESULTAT2, StrToSym("abandon"));
  poser(l, M_VAINQUEUR, nieme(l, 0));
  ASSERT_TRUE(propage_resultat(a32_, 1, false));
  EXPECT_TRUE(est_nobody(place("b32", 1, 1)));
  // B32 match 1 now holds a bye: its other place, once filled, wins at once.
  resultat(a32_, 2, 0);
  propage_resultat(a32_, 2, false);
  EXPECT_EQ(place("b32", 1, 4), nullptr);
  Alo* b32 = tableau_en_cache(StrToSym("b32"));
  poser(liste_match(match_no(b32, 1)), M_TIREUR1, entites_[10]);
  reinitialiser_match_place(liste_match(match_no(b32, 1)));
  EXPECT_EQ(place("b32", 1, 4), entites_[10]);
}

TEST_F(Propagation, ACorrectedResultClearsTheStaleDownstreamBout) {
  resultat(a32_, 1, 0);
  resultat(a32_, 2, 0);
  propage_resultat(a32_, 1, false);
  propage_resultat(a32_, 2, false);
  Alo* a16 = tableau_en_cache(StrToSym("a16"));
  Alo* m = match_no(a16, 1);
  resultat(a16, 1, 0);
  Alo* l = liste_match(m);
  poser(l, M_CARTONS1, StrToSym("jaune"));
  poser(l, M_CARTONS1 + 6, StrToSym("chrono"));
  put_prop(m, sym_vrai(), StrToSym("imprime"));
  put_prop(m, IntToEnt(2), StrToSym("appels_video"));
  put_prop(m, StrToChaine("piste 3"), StrToSym("piste"));
  put_prop(m, IntToEnt(2), StrToSym("bloque"));
  propage_resultat(a16, 1, false);
  ASSERT_EQ(place("a8", 1, 0), competiteur(1, 0));

  // The winner of A32 match 1 is corrected.
  resultat(a32_, 1, 1);
  ASSERT_TRUE(propage_resultat(a32_, 1, false));
  EXPECT_EQ(nieme(l, M_TIREUR1), competiteur(1, 1));
  EXPECT_EQ(nieme(l, M_RESULTAT1), nullptr);
  EXPECT_EQ(nieme(l, M_RESULTAT2), nullptr);
  EXPECT_EQ(nieme(l, M_VAINQUEUR), nullptr);
  EXPECT_EQ(longueur(l), M_CARTONS1);
  EXPECT_EQ(get_prop(m, StrToSym("imprime")), nullptr);
  EXPECT_EQ(get_prop(m, StrToSym("appels_video")), nullptr);
  EXPECT_EQ(get_prop_entier(m, StrToSym("bloque")), 0);
  // Seeds and piste stay.
  EXPECT_EQ(nieme_entier(l, M_RANG1), 1);
  EXPECT_EQ(get_prop_texte(m, StrToSym("piste")), "piste 3");
  // The correction goes on down the chain: A8 no longer holds the old winner.
  EXPECT_EQ(place("a8", 1, 0), nullptr);
}

TEST_F(Propagation, AClearedResultEmptiesTheWinnersPlace) {
  resultat(a32_, 5, 0);
  propage_resultat(a32_, 5, false);
  ASSERT_EQ(place("a16", 3, 0), competiteur(5, 0));
  poser(liste_match(match_no(a32_, 5)), M_VAINQUEUR, nullptr);
  ASSERT_TRUE(propage_resultat(a32_, 5, false));
  EXPECT_EQ(place("a16", 3, 0), nullptr);
  EXPECT_EQ(place("b32", 5, 1), nullptr);
}

TEST_F(Propagation, SeedsAreCarriedIntoTheNextTable) {
  ASSERT_TRUE(propage_rangs(StrToSym("a32"), a32_, 0));
  // Matches (1 v 32) and (16 v 17) feed A16 match 1.
  Alo* l = liste_match(match_no(tableau_en_cache(StrToSym("a16")), 1));
  EXPECT_EQ(nieme_entier(l, M_RANG1), 1);
  EXPECT_EQ(nieme_entier(l, M_RANG2), 16);
}

TEST_F(Propagation, WholeTableTransferAndWrongSizes) {
  for (int n = 1; n <= 16; ++n) resultat(a32_, n, 0);
  EXPECT_GT(propager_tableau_complet(a32_, false, false), 0);
  EXPECT_EQ(place("a16", 8, 1), competiteur(16, 0));
  EXPECT_EQ(propager_tableau_complet(a32_, false, false), 0);
  // A losers' table of the wrong size receives nothing and the propagation fails.
  put_prop(description("a32"), StrToSym("b8"), StrToSym("destination_battus"));
  Alo* b = suites_[1];
  put_prop(b, liste1(StrToSym("b8")), StrToSym("LesTableaux"));
  EXPECT_FALSE(propage_resultat(a32_, 1, false));
}

TEST_F(Propagation, ALoopOfDestinationsStops) {
  put_prop(description("a2"), StrToSym("a4"), StrToSym("destination_vainqueurs"));
  put_prop(description("a4"), StrToSym("a4"), StrToSym("destination_vainqueurs"));
  vider_lignes_console();
  propager_tableau_complet(tableau_en_cache(StrToSym("a4")), true, true);
  bool vu = false;
  for (const std::string& l : lignes_console()) vu = vu || l.find("ERROR, ") != std::string::npos;
  EXPECT_TRUE(vu);
}

}  // namespace
}  // namespace valdore
