// Pool results: withdrawals spread over the grid, the sums of each row, the fill
// percentage, the pool ranking with its qualifiers, the started test and the list of pools
// still to enter.
#include "pool_fixture.h"
#include "pools/pool_entry.h"
#include "pools/pool_formula_view.h"
#include "pools/pool_results.h"
#include "pools/ranking_rows.h"

#include <gtest/gtest.h>

namespace valdore::essai {
namespace {

class ResultatsPoule : public PouleEssai {
 protected:
  // Bout between places i and j (from 1): i won with 5 against t.
  static void bout(Alo* p, int i, int j, int t) {
    Alo* r1 = nieme(grille_poule(p), i - 1);
    set_nieme(r1, j - 1, liste2(StrToSym("v"), IntToEnt(5)));
    Alo* r2 = nieme(grille_poule(p), j - 1);
    set_nieme(r2, i - 1, liste2(StrToSym("d"), IntToEnt(t)));
  }
  static void cellule(Alo* p, int i, int j, const char* sy) {
    Alo* r = nieme(grille_poule(p), i - 1);
    set_nieme(r, j - 1, liste2(StrToSym(sy), nullptr));
  }
  static std::string rangee(Alo* p, int i) {
    Alo* l = nieme(get_prop(p, StrToSym("scores")), i - 1);
    // The row without its entity.
    std::string r = "(" + AloToStr(nieme(l, 0)) + " " + AloToStr(nieme(l, 1));
    for (Alo* c = nthcdr(l, 3); consp(c); c = cdr(c)) r += " " + AloToStr(car(c));
    return r + ")";
  }
  static std::string sy(Alo* p, int i, int j) {
    return AloToStr(car(cellule_poule(p, i - 1, j - 1)));
  }
};

TEST_F(ResultatsPoule, EmptyPoolThenOneResult) {
  Alo* p = poule_de(5);
  EXPECT_FALSE(calcule_poule(p, tour_, false));
  EXPECT_EQ(get_prop_entier(p, StrToSym("plein")), 0);
  EXPECT_EQ(rangee(p, 1), "(e () 0 0 0 0 () 4 1)");
  bout(p, 1, 2, 3);
  put_prop(p, IntToEnt(2), StrToSym("bloque"));
  EXPECT_FALSE(calcule_poule(p, tour_, false));
  EXPECT_EQ(get_prop_entier(p, StrToSym("plein")), 10);
  EXPECT_EQ(get_prop_entier(p, StrToSym("bloque")), 0);
  EXPECT_EQ(rangee(p, 1), "(e () 1 1 5 3 () 4 1)");
  EXPECT_EQ(rangee(p, 2), "(e () 1 0 3 5 () 4 1)");
}

TEST_F(ResultatsPoule, AbandonSpreadsOverTheGridAndItsBoutsDoNotCount) {
  Alo* p = poule_de(6);
  bout(p, 3, 1, 2);
  bout(p, 2, 3, 4);
  cellule(p, 3, 4, "a");
  for (int i = 1; i <= 6; ++i)
    for (int j = i + 1; j <= 6; ++j)
      if (i != 3 && j != 3) bout(p, i, j, 1);
  EXPECT_TRUE(calcule_poule(p, tour_, false));
  EXPECT_EQ(rangee(p, 3), "(a () 0 0 0 0 () 4 1)");
  EXPECT_EQ(sy(p, 3, 1), "a");
  EXPECT_EQ(sy(p, 1, 3), "xx");
  EXPECT_EQ(sy(p, 2, 3), "xx");
  EXPECT_EQ(get_prop_entier(p, StrToSym("plein")), 100);
  // Place 1 beat 2, 4, 5, 6: four bouts, four victories; rank 1 in the pool.
  EXPECT_EQ(rangee(p, 1), "(e 1 4 4 20 4 1 4 1)");
  // Withdrawn against each other: both keep their own letters.
  cellule(p, 5, 6, "f");
  cellule(p, 6, 5, "z");
  calcule_poule(p, tour_, false);
  EXPECT_EQ(sy(p, 5, 6), "f");
  EXPECT_EQ(sy(p, 6, 5), "z");
  EXPECT_EQ(rangee(p, 4).substr(0, 3), "(e ");
}

TEST_F(ResultatsPoule, CompletePoolRanksAndQualifiesByItsCut) {
  put_prop(tour_, IntToEnt(2), StrToSym("qualifies_par_poule"));
  Alo* p = poule_de(4);
  bout(p, 1, 2, 4);
  bout(p, 1, 3, 4);
  bout(p, 1, 4, 4);
  bout(p, 2, 3, 1);
  bout(p, 2, 4, 1);
  bout(p, 3, 4, 2);
  EXPECT_TRUE(calcule_poule(p, tour_, true));
  EXPECT_EQ(rangee(p, 1), "(q 1 3 3 15 12 1 3 1)");
  EXPECT_EQ(rangee(p, 2), "(q 2 3 2 14 7 2 3 1)");
  EXPECT_EQ(rangee(p, 3).substr(0, 5), "(e 3 ");
  EXPECT_EQ(get_prop_entier(p, StrToSym("numSave")), 1);
  // A cancelled barrage leaves the pool incomplete.
  installer_barrage_poule([](Alo*, int) { return false; });
  EXPECT_FALSE(calcule_poule(p, tour_, false));
  installer_barrage_poule(nullptr);
}

TEST_F(ResultatsPoule, PoolOfOneIsComputedAtOnce) {
  put_prop(tour_, IntToEnt(1), StrToSym("qualifies_par_poule"));
  Alo* p = poule_de(1);
  EXPECT_EQ(rangee(p, 1), "(q 1 1 1 0 0 1 1 1)");
}

// Computing a pool used to set every active fencer's status back to normal, undoing a
// withdrawal recorded outside this pool's grid.
TEST_F(ResultatsPoule, OnlyWithdrawalsOfThisGridAreUndone) {
  Alo* p = poule_de(4);
  put_prop(t_[1], StrToSym("forfait"), StrToSym("status"));
  cellule(p, 3, 1, "a");
  put_prop(t_[2], StrToSym("abandon"), StrToSym("status"));
  calcule_poule(p, tour_, false);
  EXPECT_EQ(get_prop(t_[1], StrToSym("status")), StrToSym("forfait"));
  EXPECT_EQ(get_prop(t_[2], StrToSym("status")), StrToSym("abandon"));
  // The abandon leaves the grid: that fencer is normal again, the other keeps its forfeit.
  for (int j = 1; j <= 4; ++j)
    if (j != 3) {
      cellule(p, 3, j, "d");
      cellule(p, j, 3, "v");
    }
  calcule_poule(p, tour_, false);
  EXPECT_EQ(get_prop(t_[2], StrToSym("status")), StrToSym("normal"));
  EXPECT_EQ(get_prop(t_[1], StrToSym("status")), StrToSym("forfait"));
}

// A grid read from a damaged file may miss rows: the computation goes through and leaves
// nothing behind.
TEST_F(ResultatsPoule, GridWithAMissingRow) {
  Alo* p = poule_de(3);
  put_prop(p, StrToAlo("(((***) (v 5) (d 1)) ((d 2) (***) (a)))"), StrToSym("grille"));
  EXPECT_FALSE(calcule_poule(p, tour_, false));
  EXPECT_EQ(rangee(p, 2).substr(0, 3), "(a ");
}

TEST_F(ResultatsPoule, StartedPoolsAndThePoolsStillToEnter) {
  Alo* p = poule_de(3);
  put_prop(p, IntToEnt(10), StrToSym("plein"));
  EXPECT_FALSE(est_poule_commencee(p));
  EXPECT_EQ(get_prop_entier(p, StrToSym("plein")), 0);
  bout(p, 1, 2, 0);
  EXPECT_TRUE(est_poule_commencee(p));
  EXPECT_EQ(get_prop_entier(p, StrToSym("plein")), 1);

  put_prop(competition_, entiers({1}), StrToSym("poules_a_saisir"));
  bout(p, 1, 3, 0);
  bout(p, 2, 3, 0);
  EXPECT_TRUE(maj_complete_poule(p, tour_, 1));
  EXPECT_EQ(get_prop(competition_, StrToSym("poules_a_saisir")), nullptr);
  EXPECT_EQ(get_prop(p, StrToSym("complete")), sym_vrai());
  cellule(p, 1, 2, "c");
  EXPECT_FALSE(maj_complete_poule(p, tour_, 1));
  EXPECT_EQ(AloToStr(get_prop(competition_, StrToSym("poules_a_saisir"))), "(1)");
  mettre_poule_cache(1, 1, p);
  put_prop(competition_, nullptr, StrToSym("poules_a_saisir"));
  recalculer_poules();
  EXPECT_EQ(AloToStr(get_prop(competition_, StrToSym("poules_a_saisir"))), "(1)");
}

TEST_F(ResultatsPoule, AClearedPairOfATeamPoolLosesItsRelayScores) {
  Alo* p = poule_de(3);
  grille_poule(p);
  // The detailed matches below the diagonal (row i, column j < i), each with relay scores.
  std::vector<Alo*> lignes;
  for (int i = 0; i < 3; ++i) {
    std::vector<Alo*> cellules;
    for (int j = 0; j < 3; ++j) {
      Alo* o = j < i ? creer_objet() : nullptr;
      if (o) put_prop(o, StrToAlo("((5 10) (3 7))"), StrToSym("scores"));
      cellules.push_back(o);
    }
    lignes.push_back(TListToListe(cellules));
  }
  put_prop(p, TListToListe(lignes), StrToSym("grille_plus"));
  bout(p, 1, 2, 3);  // places 1 and 2 have a result; 1-3 and 2-3 are empty
  nettoyer_rencontres_vides(p);
  Alo* plus = get_prop(p, StrToSym("grille_plus"));
  EXPECT_NE(get_prop(nieme(nieme(plus, 1), 0), StrToSym("scores")), nullptr);  // 1-2 kept
  EXPECT_EQ(get_prop(nieme(nieme(plus, 2), 0), StrToSym("scores")), nullptr);  // 1-3 cleared
  EXPECT_EQ(get_prop(nieme(nieme(plus, 2), 1), StrToSym("scores")), nullptr);  // 2-3 cleared
}

}  // namespace
}  // namespace valdore::essai
