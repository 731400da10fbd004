/*
 * Checks a grid's cells, attached objects, selection, widths and the changes it tells its
 * observers. Direct calls act as the program, while the calls ending in par_utilisateur act as the
 * user's gestures, which handlers, fixed cells or a disabled edit mode can stop. Grille3 labels
 * cells and objects with their place of origin, so that a row can be recognised after a move. The
 * last two tests keep the contents in a DonneesGrille shown by one or two grids, and destroy the
 * data first in one and a grid first in the other.
 */
#include "platform/string_grid.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace valdore {
namespace {

// A grid of n data rows under one heading row, the first column fixed; cell (c, l) holds
// "c,l" and each data row carries a distinct row object and an object in column 2.
struct Grille3 {
  GrilleTexte g{"g"};
  // Used for its addresses, not its values: slots 1 to n are row objects and slots 32 + l are the
  // objects of column 2. n must stay at 31 or less, since row 32 would need slot 64.
  int objets[64] = {};
  explicit Grille3(int n = 4) {
    // The size is set before the cells are filled, because writing outside the grid throws.
    g.fixer_nb_colonnes(3);
    g.fixer_nb_lignes(n + 1);
    for (int l = 0; l <= n; ++l)
      for (int c = 0; c < 3; ++c)
        g.fixer_cellule(c, l, std::to_string(c) + "," + std::to_string(l));
    for (int l = 1; l <= n; ++l) {
      g.fixer_objet_ligne(l, &objets[l]);
      g.fixer_objet(2, l, &objets[32 + l]);
    }
  }
  // Row l still carries everything that was made for row `origine`.
  void verifier_ligne(int l, int origine) {
    // Names the row in the failure message, as the checks below run for many rows from one place.
    SCOPED_TRACE("row " + std::to_string(l) + " from " + std::to_string(origine));
    EXPECT_EQ(g.cellule(1, l), "1," + std::to_string(origine));
    EXPECT_EQ(g.objet_ligne(l), &objets[origine]);
    EXPECT_EQ(g.objet(2, l), &objets[32 + origine]);
  }
};

TEST(GrilleTexte, StartsWithTheToolkitDefaults) {
  GrilleTexte g("g");
  EXPECT_EQ(g.nb_lignes(), 5);
  EXPECT_EQ(g.nb_colonnes(), 5);
  EXPECT_EQ(g.lignes_fixes(), 1);
  EXPECT_EQ(g.colonnes_fixes(), 1);
  EXPECT_EQ(g.largeur_colonne(3), 64);
  // With one fixed row and one fixed column, the current cell starts at the first free one, (1,
  // 1).
  EXPECT_EQ(g.colonne(), 1);
  EXPECT_EQ(g.ligne(), 1);
}

TEST(GrilleTexte, OutsideReadsAreEmptyOutsideWritesRaise) {
  Grille3 t;
  EXPECT_EQ(t.g.cellule(3, 1), "");
  EXPECT_EQ(t.g.cellule(0, -1), "");
  EXPECT_EQ(t.g.objet(5, 1), nullptr);
  EXPECT_EQ(t.g.objet_ligne(99), nullptr);
  EXPECT_THROW(t.g.fixer_cellule(3, 0, "x"), std::out_of_range);
  EXPECT_THROW(t.g.fixer_objet(0, 5, nullptr), std::out_of_range);
  EXPECT_THROW(t.g.fixer_nb_lignes(-1), std::out_of_range);
  // The grid has 5 rows, so 5 is the last place where a row can be inserted, which appends it; 6
  // is past the end.
  EXPECT_THROW(t.g.inserer_ligne(6), std::out_of_range);
}

TEST(GrilleTexte, ResizingKeepsWhatFitsAndClampsFixedCountsAndSelection) {
  Grille3 t;
  t.g.selectionner(2, 4);
  // Three rows leave 0 to 2, so the selection on row 4 is pulled back to row 2.
  t.g.fixer_nb_lignes(3);
  EXPECT_EQ(t.g.ligne(), 2);
  t.verifier_ligne(2, 2);
  // Rows added by growing are blank: what rows 3 and 4 held before the cut does not come back.
  t.g.fixer_nb_lignes(6);
  EXPECT_EQ(t.g.cellule(1, 5), "");
  EXPECT_EQ(t.g.objet_ligne(5), nullptr);
  t.g.fixer_nb_colonnes(1);
  // The fixed count may equal the number of columns; it falls when fewer remain, as the rows show
  // below when none are left.
  EXPECT_EQ(t.g.colonnes_fixes(), 1);
  t.g.fixer_nb_colonnes(4);
  EXPECT_EQ(t.g.cellule(1, 1), "");  // columns come back empty
  EXPECT_EQ(t.g.objet(2, 1), nullptr);
  EXPECT_EQ(t.g.largeur_colonne(3), 64);
  t.g.fixer_nb_lignes(0);
  EXPECT_EQ(t.g.lignes_fixes(), 0);
}

TEST(GrilleTexte, RowMovesCarryTextsCellObjectsAndRowObjects) {
  struct Cas {
    const char* nom;
    std::function<void(GrilleTexte&)> operation;
    std::vector<int> origines;  // origin of rows 1..n afterwards
  };
  // Moving row 1 to 3 lifts rows 2 and 3 by one, so rows 1 to 4 then hold what was made for 2, 3,
  // 1 and 4.
  const std::vector<Cas> cas = {
      {"move down", [](GrilleTexte& g) { g.deplacer_ligne(1, 3); }, {2, 3, 1, 4}},
      {"move up", [](GrilleTexte& g) { g.deplacer_ligne(4, 2); }, {1, 4, 2, 3}},
      {"swap", [](GrilleTexte& g) { g.echanger_lignes(1, 4); }, {4, 2, 3, 1}},
      {"order",
       [](GrilleTexte& g) {
         // Entry i is the offset, from the first row given, of the row that comes to place i. From
         // row 1, {3, 2, 0, 1} puts old rows 4, 3, 1 and 2 in places 1 to 4.
         g.ordonner_lignes(1, {3, 2, 0, 1});
       },
       {4, 3, 1, 2}},
      {"order a part",
       [](GrilleTexte& g) {
         // Counted from row 2, the offsets swap rows 2 and 3; rows 1 and 4 lie outside the list
         // and stay.
         g.ordonner_lignes(2, {1, 0});
       },
       {1, 3, 2, 4}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new grid for each case, so that one reordering does not start from the result of another.
    Grille3 t;
    c.operation(t.g);
    for (size_t i = 0; i < c.origines.size(); ++i)
      t.verifier_ligne(static_cast<int>(i) + 1, c.origines[i]);
    EXPECT_EQ(t.g.cellule(1, 0), "1,0");  // the heading row stays
  }
}

TEST(GrilleTexte, InsertAndDeleteShiftTheRowsBelow) {
  Grille3 t;
  t.g.inserer_ligne(2);
  EXPECT_EQ(t.g.nb_lignes(), 6);
  EXPECT_EQ(t.g.cellule(1, 2), "");
  EXPECT_EQ(t.g.objet_ligne(2), nullptr);
  t.verifier_ligne(3, 2);
  t.g.supprimer_ligne(1);
  t.verifier_ligne(2, 2);
  // Old row 4 went to 5 with the insertion and back to 4 with the deletion; the blank row is now
  // row 1.
  EXPECT_EQ(t.g.ligne_de_objet(&t.objets[4]), 4);
  // The row object left with its deleted row, and a search that finds nothing gives -1.
  EXPECT_EQ(t.g.ligne_de_objet(&t.objets[1]), -1);
  t.g.inserer_ligne(t.g.nb_lignes());  // at the end
  EXPECT_EQ(t.g.nb_lignes(), 6);
}

TEST(GrilleTexte, BadOrderIsRefusedAndChangesNothing) {
  Grille3 t;
  // An order must hold each offset from 0 to its length less one exactly once: this one repeats 0,
  // and the next has 4 where 3 is the highest.
  EXPECT_THROW(t.g.ordonner_lignes(1, {0, 0, 1, 2}), std::invalid_argument);
  EXPECT_THROW(t.g.ordonner_lignes(1, {0, 1, 2, 4}), std::invalid_argument);
  // Three rows from row 3 would reach row 5, past the last row, 4, so the range is at fault and
  // not the order.
  EXPECT_THROW(t.g.ordonner_lignes(3, {0, 1, 2}), std::out_of_range);
  // The order has to be checked in full before a row is moved, or a refusal would leave the grid
  // half sorted.
  for (int l = 1; l <= 4; ++l) t.verifier_ligne(l, l);
}

TEST(GrilleTexte, UserSelectionMayBeRefusedAndFixedCellsAreNeverSelected) {
  Grille3 t;
  std::vector<std::pair<int, int>> demandes;
  // The handler's answer decides whether the selection moves; this one turns down row 3 and notes
  // what it was asked.
  t.g.sur_selection = [&](int c, int l) {
    demandes.emplace_back(c, l);
    return l != 3;
  };
  EXPECT_TRUE(t.g.selectionner_par_utilisateur(2, 2));
  EXPECT_FALSE(t.g.selectionner_par_utilisateur(2, 3));
  EXPECT_EQ(t.g.ligne(), 2);
  EXPECT_FALSE(t.g.selectionner_par_utilisateur(0, 4));  // fixed column: not even asked
  EXPECT_FALSE(t.g.selectionner_par_utilisateur(1, 0));
  EXPECT_EQ(demandes.size(), 2u);

  // Programmatic selection is clamped to the non-fixed cells and runs no handler.
  t.g.selectionner(0, 99);
  // The request (0, 99) becomes (1, 4), the first free column and the last row.
  EXPECT_EQ(t.g.colonne(), 1);
  EXPECT_EQ(t.g.ligne(), 4);
  EXPECT_EQ(demandes.size(), 2u);
}

TEST(GrilleTexte, RowSelectAndRangeSelect) {
  Grille3 t;
  t.g.fixer_selection_ligne(true);
  t.g.selectionner(2, 3);
  // A range is written left, top, right, bottom. Row selection widens the cell (2, 3) to the free
  // columns 1 to 2 of row 3.
  EXPECT_EQ(t.g.selection(), (PlageGrille{1, 3, 2, 3}));
  t.g.fixer_selection_ligne(false);
  t.g.fixer_selection_plage(true);
  t.g.selectionner(1, 1);
  t.g.etendre_selection_par_utilisateur(PlageGrille{2, 3, 1, 1});
  // The corners were given from bottom right to top left and come back in order.
  EXPECT_EQ(t.g.selection(), (PlageGrille{1, 1, 2, 3}));
  EXPECT_EQ(t.g.colonne(), 1);  // the current cell stays where the range began
  EXPECT_EQ(t.g.ligne(), 1);
  t.g.fixer_nb_lignes(3);
  // With rows 0 to 2 left, the bottom of the range drops from 3 to 2.
  EXPECT_EQ(t.g.selection(), (PlageGrille{1, 1, 2, 2}));
}

TEST(GrilleTexte, EditingOnlyWhenAllowedAndOnlyInDataCells) {
  Grille3 t;
  std::string vu;
  t.g.sur_edition = [&](int c, int l, const std::string& s) {
    vu = std::to_string(c) + "," + std::to_string(l) + "=" + s;
  };
  t.g.editer_par_utilisateur(1, 1, "x");
  EXPECT_EQ(t.g.cellule(1, 1), "1,1");
  t.g.fixer_edition(true);
  // With editing allowed, the fixed column and the heading row still keep their text.
  t.g.editer_par_utilisateur(0, 1, "x");
  t.g.editer_par_utilisateur(1, 0, "x");
  t.g.editer_par_utilisateur(1, 2, "new");
  EXPECT_EQ(t.g.cellule(1, 2), "new");
  EXPECT_EQ(vu, "1,2=new");
  EXPECT_EQ(t.g.cellule(0, 1), "0,1");
}

TEST(GrilleTexte, ChangesInsideAnUpdateAreToldOnceAtTheEnd) {
  GrilleTexte g("g");
  essai::ObservateurEnregistreur obs(g);
  g.fixer_cellule(1, 1, "a");
  EXPECT_EQ(obs.compter(Aspect::cellule), 1);
  EXPECT_EQ(obs.changements.back().colonne, 1);

  g.debut_maj();
  g.debut_maj();
  for (int l = 1; l < 5; ++l) g.fixer_cellule(2, l, "b");
  g.fin_maj();
  // Updates nest: the inner end says nothing, and the four cell writes are told as one contenu
  // change when the outer one ends.
  EXPECT_EQ(obs.compter(Aspect::contenu), 0);  // still inside the outer update
  g.fin_maj();
  EXPECT_EQ(obs.compter(Aspect::contenu), 1);
  // Still the one change told before the update began.
  EXPECT_EQ(obs.compter(Aspect::cellule), 1);

  g.debut_maj();
  g.fixer_cellule(1, 1, "c");
  g.fixer_nb_lignes(10);
  g.fin_maj();
  EXPECT_EQ(obs.compter(Aspect::structure), 1);  // structure covers the cells too
  EXPECT_EQ(obs.compter(Aspect::contenu), 1);
}

TEST(GrilleTexte, TenThousandRowsWithObjects) {
  GrilleTexte g("g");
  g.fixer_nb_colonnes(12);
  g.debut_maj();
  g.fixer_nb_lignes(10001);
  static int objets[10001];
  for (int l = 1; l <= 10000; ++l) {
    g.fixer_cellule(1, l, "Name " + std::to_string(l));
    g.fixer_objet_ligne(l, &objets[l]);
  }
  g.fin_maj();
  g.supprimer_ligne(1);
  EXPECT_EQ(g.cellule(1, 1), "Name 2");
  // Deleting row 1 moves the rest up by one, so object 10000 is found on row 9999 and object 5000
  // on row 4999.
  EXPECT_EQ(g.objet_ligne(9999), &objets[10000]);
  EXPECT_EQ(g.ligne_de_objet(&objets[5000]), 4999);
}

}  // namespace

TEST(GrilleTexte, AColumnDraggedByTheUserCarriesItsCellsObjectsAndWidth) {
  GrilleTexte g("g");
  g.fixer_nb_colonnes(4);
  g.fixer_nb_lignes(3);
  int objets[4] = {0, 1, 2, 3};
  for (int c = 0; c < 4; ++c) {
    g.fixer_largeur_colonne(c, 10 * (c + 1));
    g.fixer_objet(c, 0, &objets[c]);
    for (int l = 0; l < 3; ++l) g.fixer_cellule(c, l, std::to_string(c) + "," + std::to_string(l));
  }
  std::vector<std::pair<int, int>> deplacees;
  g.sur_colonne_deplacee = [&](int de, int vers) { deplacees.emplace_back(de, vers); };
  // Columns 2 and 3 each move left by one, giving the order 0, 2, 3, 1. The widths go along:
  // column 3 now has 20 and column 1 has 30.
  g.deplacer_colonne_par_utilisateur(1, 3);
  EXPECT_EQ(g.ligne(2), (std::vector<std::string>{"0,2", "2,2", "3,2", "1,2"}));
  EXPECT_EQ(g.objet(3, 0), &objets[1]);
  EXPECT_EQ(g.largeur_colonne(3), 20);
  EXPECT_EQ(g.largeur_colonne(1), 30);
  g.deplacer_colonne_par_utilisateur(3, 1);
  EXPECT_EQ(g.ligne(1), (std::vector<std::string>{"0,1", "1,1", "2,1", "3,1"}));
  // The fixed column does not move; a width changed by the user is told.
  g.deplacer_colonne_par_utilisateur(0, 2);
  EXPECT_EQ(g.cellule(0, 0), "0,0");
  // The refused drag of column 0 is missing here, so the handler runs for moves that took place.
  EXPECT_EQ(deplacees, (std::vector<std::pair<int, int>>{{1, 3}, {3, 1}}));
  int largeur = -1;
  g.sur_largeur_colonne = [&](int c) { largeur = c; };
  g.fixer_largeur_colonne_par_utilisateur(2, 30);
  EXPECT_EQ(largeur, -1);  // unchanged
  g.fixer_largeur_colonne_par_utilisateur(2, 44);
  EXPECT_EQ(largeur, 2);
  // The program's own move throws on a column outside the grid.
  EXPECT_THROW(g.deplacer_colonne(0, 9), std::out_of_range);
}

// A grid showing the data of a table kept without a window: every change, whoever makes it,
// reaches the grid's observers (the binding) once, and the user's actions change the data.
TEST(GrilleTexte, ShowsDataKeptApartAndTheUsersActionsChangeIt) {
  auto donnees = std::make_unique<DonneesGrille>("tireurs");
  donnees->fixer_nb_colonnes(3);
  donnees->fixer_nb_lignes(4);
  // Differs from a new grid's single fixed column, so the check on g below shows that the count
  // comes from the data.
  donnees->fixer_colonnes_fixes(0);
  donnees->fixer_cellule(1, 2, "DUPONT");
  GrilleTexte g("g");
  essai::ObservateurEnregistreur vu(g);
  g.afficher(*donnees);
  // Switching to other data is told as one structure change, whatever differs.
  EXPECT_EQ(vu.compter(Aspect::structure), 1);
  EXPECT_EQ(g.nb_lignes(), 4);
  EXPECT_EQ(g.colonnes_fixes(), 0);
  EXPECT_EQ(g.cellule(1, 2), "DUPONT");

  // Changed by the model: told to the grid's observers, batches included.
  vu.changements.clear();
  donnees->fixer_cellule(2, 3, "Paris");
  ASSERT_EQ(vu.changements.size(), 1u);
  EXPECT_EQ(vu.changements[0].aspect, Aspect::cellule);
  EXPECT_EQ(vu.changements[0].ligne, 3);
  EXPECT_EQ(vu.changements[0].colonne, 2);
  donnees->debut_maj();
  // The data has rows 0 to 3, so inserting at 4 appends a row.
  donnees->inserer_ligne(4);
  donnees->fixer_cellule(0, 4, "MARTIN");
  // Still the cell change from before the update; the insertion and the new text wait for fin_maj.
  EXPECT_EQ(vu.changements.size(), 1u);
  donnees->fin_maj();
  EXPECT_EQ(vu.compter(Aspect::structure), 1);
  EXPECT_EQ(g.cellule(0, 4), "MARTIN");

  // Changed by the user through the grid: the data holds it, a refusal changes nothing.
  g.sur_selection = [](int, int l) { return l != 3; };
  EXPECT_TRUE(g.selectionner_par_utilisateur(1, 4));
  // The current row is kept in the data, not in the grid, so it can be read from either.
  EXPECT_EQ(donnees->ligne(), 4);
  EXPECT_FALSE(g.selectionner_par_utilisateur(1, 3));
  EXPECT_EQ(donnees->ligne(), 4);
  g.fixer_largeur_colonne_par_utilisateur(2, 91);
  EXPECT_EQ(donnees->largeur_colonne(2), 91);
  g.deplacer_colonne_par_utilisateur(1, 2);
  EXPECT_EQ(donnees->cellule(2, 2), "DUPONT");

  // The data goes first: the grid shows its own again and is no longer told.
  donnees.reset();
  // Back to a new grid's five rows. The grid must let go of the data while it is being destroyed,
  // or this read would use freed memory.
  EXPECT_EQ(g.nb_lignes(), 5);
  EXPECT_EQ(g.cellule(1, 2), "");
  g.fixer_cellule(1, 1, "x");
  EXPECT_EQ(g.cellule(1, 1), "x");
}

// Two grids showing one data: both follow it; the grid destroyed first leaves the data whole.
TEST(GrilleTexte, TwoGridsShowOneDataAndOneGoesFirst) {
  DonneesGrille donnees("d");
  donnees.fixer_nb_lignes(3);
  auto a = std::make_unique<GrilleTexte>("a");
  GrilleTexte b("b");
  a->afficher(donnees);
  b.afficher(donnees);
  essai::ObservateurEnregistreur vu_b(b);
  // Written through a, the text lands in donnees, and b's observers are told just as if the data
  // had been changed directly.
  a->fixer_cellule(1, 1, "A");
  EXPECT_EQ(b.cellule(1, 1), "A");
  EXPECT_EQ(vu_b.compter(Aspect::cellule), 1);
  a.reset();
  donnees.fixer_cellule(1, 2, "B");
  EXPECT_EQ(b.cellule(1, 2), "B");
  EXPECT_EQ(donnees.cellule(1, 1), "A");
}

}  // namespace valdore
