// The ranking comparator, the tie test and the numbering of ranks of the pools phase.
#include "lang/lists.h"
#include "lang/objects.h"
#include "pools/ranking_rows.h"
#include "support/language_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

class LignesClassement : public ::testing::Test {
 protected:
  void SetUp() override { essai::preparer_langage_et_textes(); }
  void TearDown() override {
    for (Alo*& l : lignes_) dereferencer(l);
    for (Alo*& e : entites_) dereferencer(e);
  }

  // A row with its own entity named nom; held by the fixture.
  Alo* ligne(const char* statut, const std::string& nom, int m, int v, int td, int tr,
             Alo* rang_poule = nullptr, int dus = 0, int poule = 1) {
    Alo* e = creer_objet();
    put_prop(e, StrToChaine(nom), sym_nom());
    incr_compte(e);
    entites_.push_back(e);
    Alo* l = nouvelle_ligne_classement(statut ? StrToSym(statut) : nullptr, nullptr, e, m, v, td,
                                       tr, rang_poule, dus ? dus : m, poule);
    incr_compte(l);
    lignes_.push_back(l);
    return l;
  }

  static std::string noms(Alo* lignes) {
    std::string t;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      t += (t.empty() ? "" : " ") + get_prop_texte(nieme(car(c), COL_ENTITE), sym_nom());
    return t;
  }
  static std::string rangs(Alo* lignes) {
    std::string t;
    for (Alo* c = lignes; consp(c); c = cdr(c))
      t += (t.empty() ? "" : " ") +
           (nieme(car(c), COL_RANG) ? AloToTexte(nieme(car(c), COL_RANG)) : "-");
    return t;
  }
  // A new list of the rows (its cells freed by the caller).
  static Alo* liste(std::initializer_list<Alo*> l) {
    Alo* r = nullptr;
    for (auto it = std::rbegin(l); it != std::rend(l); ++it) r = cons(*it, r);
    return r;
  }

  std::vector<Alo*> lignes_, entites_;
};

TEST_F(LignesClassement, RatioThenIndexThenTouchesGiven) {
  Alo* a = ligne("q", "A", 5, 3, 20, 16);
  Alo* b = ligne("q", "B", 5, 3, 18, 14);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, a, b));
  EXPECT_FALSE(comparer_lignes_sur_tires(nullptr, b, a));
  EXPECT_FALSE(lignes_ex_aequo(nullptr, a, b));
  // Equal in every step: true both ways, tied.
  Alo* c = ligne("q", "C", 5, 3, 20, 16);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, a, c));
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, c, a));
  EXPECT_TRUE(lignes_ex_aequo(nullptr, a, c));
  // A better index beats more touches given.
  Alo* d = ligne("q", "D", 5, 3, 15, 10);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, d, b));
  // A row with no bout ties every row on the ratio and is ordered by the index.
  Alo* vide = ligne("q", "E", 0, 0, 0, 0);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, a, vide));
  Alo* mauvais = ligne("q", "F", 5, 4, 5, 12);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, vide, mauvais));
}

// The federation ranks by victories over bouts fought: with pools of unequal size 4/5
// ranks below 5/6 and above 4/6.
TEST_F(LignesClassement, RatioOfVictoriesToBoutsAcrossPoolSizes) {
  Alo* quatre_cinq = ligne("q", "A", 5, 4, 20, 10);
  Alo* cinq_six = ligne("q", "B", 6, 5, 10, 10);
  Alo* quatre_six = ligne("q", "C", 6, 4, 30, 5);
  Alo* l = liste({quatre_six, quatre_cinq, cinq_six});
  l = trier_classement(nullptr, l, COL_TIRES);
  EXPECT_EQ(noms(l), "B A C");
  liberer_cellules(l);
}

// Ratios are compared exactly: these two differ by one part in 10^16, which a division in
// floating point loses and a 32-bit product overflows.
TEST_F(LignesClassement, RatiosAreComparedExactly) {
  Alo* a = ligne("q", "A", 100000000, 99999999, 0, 50);
  Alo* b = ligne("q", "B", 99999999, 99999998, 50, 0);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, a, b));
  EXPECT_FALSE(comparer_lignes_sur_tires(nullptr, b, a));
  EXPECT_FALSE(lignes_ex_aequo(nullptr, a, b));
  // Equal ratios written differently are equal.
  Alo* c = ligne("q", "C", 3, 1, 10, 10);
  Alo* d = ligne("q", "D", 99999999, 33333333, 10, 10);
  EXPECT_TRUE(lignes_ex_aequo(nullptr, c, d));
}

TEST_F(LignesClassement, StatusesOrderTheRowsAndWithdrawnRowsComeLastByName) {
  Alo* e = ligne("e", "E1", 5, 5, 25, 0);
  Alo* q = ligne("q", "Q1", 5, 0, 0, 25);
  Alo* x = ligne("x", "X1", 0, 0, 0, 0);
  Alo* fz = ligne("z", "Adam", 5, 5, 25, 0);
  Alo* fa = ligne("a", "Zoe", 5, 5, 25, 0);
  Alo* ff = ligne("f", "Max", 5, 5, 25, 0);
  Alo* sans = ligne(nullptr, "N1", 5, 5, 25, 0);
  Alo* l = liste({sans, fa, e, ff, q, fz, x});
  l = trier_classement(nullptr, l, COL_TIRES);
  EXPECT_EQ(noms(l), "X1 Q1 E1 Adam Max Zoe N1");
  liberer_cellules(l);
  EXPECT_TRUE(avant_selon_statut(StrToSym("xx"), StrToSym("x")));
  EXPECT_TRUE(avant_selon_statut(StrToSym("v"), StrToSym("w")));
  EXPECT_EQ(lettre_ordre_statut(StrToSym("abandon")), 'A');
  EXPECT_EQ(lettre_ordre_statut(StrToSym("xx")), ' ');
  // Withdrawn rows are tied with each other only.
  EXPECT_TRUE(lignes_ex_aequo(nullptr, fa, fz));
  EXPECT_FALSE(lignes_ex_aequo(nullptr, fa, q));
}

TEST_F(LignesClassement, PredicatesAcceptLettersStatusWordsAndGroupWords) {
  for (const char* v : {"a", "abandon", "abandon1"}) EXPECT_TRUE(est_abandon(StrToSym(v))) << v;
  for (const char* v : {"f", "forfait", "forfait1"}) EXPECT_TRUE(est_forfait(StrToSym(v))) << v;
  for (const char* v : {"z", "exclusion", "exclusion1"})
    EXPECT_TRUE(est_exclusion(StrToSym(v)) && est_hors_combat(StrToSym(v))) << v;
  for (const char* v : {"q", "e", "x", "normal"}) EXPECT_FALSE(est_hors_combat(StrToSym(v))) << v;
  EXPECT_FALSE(est_hors_combat(nullptr));
}

TEST_F(LignesClassement, ExemptedByRankAndOptions) {
  Alo* x1 = ligne("x", "B", 0, 0, 0, 0);
  Alo* x2 = ligne("x", "A", 0, 0, 0, 0);
  set_nieme(x1, COL_RANG, IntToEnt(1));
  set_nieme(x2, COL_RANG, IntToEnt(2));
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, x1, x2));
  EXPECT_FALSE(comparer_lignes_sur_tires(nullptr, x2, x1));
  // By rank in the pool first with rangPoule; by level first with SrangPoulesNiveaux.
  Alo* fort = ligne("q", "F", 5, 5, 25, 0, IntToEnt(2), 5, 2);
  Alo* faible = ligne("q", "G", 5, 0, 0, 25, IntToEnt(1), 5, 1);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, fort, faible));
  EXPECT_TRUE(comparer_lignes_sur_tires(StrToSym("rangPoule"), faible, fort));
  EXPECT_TRUE(comparer_lignes_sur_tires(StrToSym("SrangPoulesNiveaux"), faible, fort));
  EXPECT_FALSE(lignes_ex_aequo(StrToSym("SrangPoulesNiveaux"), faible, fort));
  // The bouts due count in the ratio of the provisional ranking.
  Alo* en_cours = ligne("q", "H", 2, 2, 10, 0, nullptr, 5);
  Alo* fini = ligne("q", "I", 5, 3, 15, 10, nullptr, 5);
  EXPECT_TRUE(comparer_lignes_sur_tires(nullptr, en_cours, fini));
  EXPECT_TRUE(comparer_lignes_sur_dus(nullptr, fini, en_cours));
}

TEST_F(LignesClassement, NumberingSharesTiedRanksAndLeavesWithdrawnRows) {
  Alo* a = ligne("q", "A", 5, 4, 20, 10);
  Alo* b = ligne("q", "B", 5, 4, 20, 10);
  Alo* c = ligne("e", "C", 5, 1, 8, 20);
  Alo* d = ligne("a", "D", 3, 1, 8, 12);
  Alo* z = ligne("z", "Z", 3, 1, 8, 12);
  Alo* l = liste({a, b, c, d, z});
  numeroter_classement(nullptr, l, false);
  EXPECT_EQ(rangs(l), "1 1 3 - -");
  numeroter_classement_complet(nullptr, l);
  EXPECT_EQ(rangs(l), "1 1 3 - -");
  put_prop(nieme(d, COL_ENTITE), IntToEnt(1), StrToSym("no_premier_tour_entier"));
  put_prop(nieme(z, COL_ENTITE), IntToEnt(1), StrToSym("no_premier_tour_entier"));
  numeroter_classement_complet(nullptr, l);
  EXPECT_EQ(rangs(l), "1 1 3 4 -");
  // Entry rows of three values are numbered in place.
  Alo* entree = liste({StrToSym("q"), nullptr, nieme(a, COL_ENTITE)});
  Alo* l2 = cons(entree, nullptr);
  numeroter_classement(nullptr, l2, false);
  EXPECT_EQ(rangs(l2), "1");
  liberer_cellules(l);
  liberer_cellules_rec(l2);
}

// Rows that tie the ratio of a row without bouts make the comparator cyclic; the merge sort
// still gives every row once, and the same order each time.
TEST_F(LignesClassement, SortingRowsWithoutBoutsKeepsEveryRow) {
  std::vector<Alo*> rangees;
  for (int i = 0; i < 60; ++i)
    rangees.push_back(
        ligne("q", "R" + std::to_string(i), (i % 3) ? 5 : 0, i % 6, (i * 7) % 23, (i * 5) % 19));
  auto trier_copie = [&] {
    Alo* l = nullptr;
    for (auto it = rangees.rbegin(); it != rangees.rend(); ++it) l = cons(*it, l);
    return trier_classement(nullptr, l, COL_TIRES);
  };
  Alo* l1 = trier_copie();
  Alo* l2 = trier_copie();
  EXPECT_EQ(longueur(l1), 60);
  for (Alo* r : rangees) EXPECT_TRUE(memq(r, l1));
  EXPECT_EQ(noms(l1), noms(l2));
  liberer_cellules(l1);
  liberer_cellules(l2);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

// The ranking sort reads each row's cells once: its order must be, draw for draw, the order
// of the list merge sort over the row comparator itself (ties, every status, the three
// options and both bout columns included), and the numbering that follows the same.
TEST_F(LignesClassement, TheSortGivesTheOrderOfTheMergeSortOverTheComparator) {
  const char* statuts[] = {"q", "q", "q", "e", "e", "x", "a", "f", "z", nullptr};
  Alo* options[] = {nullptr, StrToSym("rangPoule"), StrToSym("SrangPoulesNiveaux")};
  uint32_t graine = 4242;
  auto hasard = [&graine](uint32_t m) {
    graine = graine * 1664525u + 1013904223u;
    return (graine >> 8) % m;
  };
  for (int tirage = 0; tirage < 60; ++tirage) {
    Alo* l = nullptr;
    const int n = 1 + static_cast<int>(hasard(80));
    for (int i = 0; i < n; ++i) {
      const int m = 3 + static_cast<int>(hasard(4)),
                v = static_cast<int>(hasard(static_cast<uint32_t>(m + 1)));
      Alo* r = ligne(statuts[hasard(10)], std::string(1, static_cast<char>('A' + hasard(6))), m, v,
                     static_cast<int>(hasard(6)) + 5 * v, static_cast<int>(hasard(20)),
                     hasard(3) == 0 ? nullptr : IntToEnt(1 + static_cast<int>(hasard(4))),
                     m + static_cast<int>(hasard(2)), 1 + static_cast<int>(hasard(3)));
      set_nieme(r, COL_RANG, IntToEnt(1 + static_cast<int>(hasard(5))));
      l = cons(r, l);
    }
    Alo* option = options[tirage % 3];
    const int colonne = tirage % 2 == 0 ? COL_TIRES : COL_DUS;
    SCOPED_TRACE("draw " + std::to_string(tirage));
    Alo* a = trier_classement(option, copylist(l), colonne);
    Alo* b = trier(colonne == COL_DUS ? comparer_lignes_sur_dus : comparer_lignes_sur_tires, option,
                   copylist(l));
    std::vector<Alo*> va, vb;
    for (Alo* c = a; consp(c); c = cdr(c)) va.push_back(car(c));
    for (Alo* c = b; consp(c); c = cdr(c)) vb.push_back(car(c));
    EXPECT_EQ(va, vb);
    // The numbering against its loop written over the tie test of whole rows, on copies.
    std::vector<Alo*> copies;
    for (Alo* r : va) copies.push_back(copylist(r));
    numeroter_classement(option, a, false);
    Alo* precedente = nullptr;
    int k = 1, rang = 1;
    for (Alo* r : copies) {
      if (est_hors_combat(nieme(r, COL_STATUT))) continue;
      if (!precedente || !lignes_ex_aequo(option, r, precedente)) rang = k;
      set_nieme(r, COL_RANG, IntToEnt(rang));
      precedente = r;
      ++k;
    }
    for (size_t i = 0; i < va.size(); ++i)
      EXPECT_TRUE(egal_alo(nieme(va[i], COL_RANG), nieme(copies[i], COL_RANG))) << i;
    for (Alo*& r : copies) liberer(r);
    liberer_cellules(a);
    liberer_cellules(b);
    liberer_cellules(l);
  }
}

}  // namespace
}  // namespace valdore
