// The cells of a pool's entry grid: each grid cell holds its pool cell, whose symbol and
// touches the setters write and whose text the grid shows.
#include "lang/lists.h"
#include "pools/pool_entry.h"
#include "pools/pool_fixture.h"
#include "pools/pool_results.h"
#include "pools/pool_round_entry.h"
#include "pools/pool_store.h"
#include "pools/windows/grid_cells.h"

#include <string>
#include <vector>

namespace valdore::essai {
namespace {

using CellulesGrille = PouleEssai;

TEST_F(CellulesGrille, TheEntryGridsCellsShowWhatTheyHold) {
  const LettresGrille l = lettres_grille();
  EXPECT_EQ(l.victoire, 'V');
  EXPECT_EQ(l.abandon, 'A');
  Alo* p = poule_de(3);
  GrilleTexte g("StringGrid1");
  g.fixer_nb_colonnes(4);
  g.fixer_nb_lignes(4);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) g.fixer_objet(j, i, nieme(nieme(grille_poule(p), i - 1), j - 1));
  const struct {
    const char* symbole;
    int touches;
    const char* texte;
  } cas[] = {{"v", 5, "V"},  {"w", 4, "V4"}, {"d", 3, "3"},   {"c", 2, "#2"}, {"a", -1, "A"},
             {"z", -1, "E"}, {"f", -1, "F"}, {"xx", -1, "X"}, {"q", -1, ""}};
  for (const auto& c : cas) {
    fixer_cellule_grille(g, 2, 1, StrToSym(c.symbole),
                         c.touches < 0 ? nullptr : IntToEnt(c.touches));
    EXPECT_EQ(g.cellule(2, 1), c.texte) << c.symbole;
    EXPECT_EQ(car(nieme(nieme(grille_poule(p), 0), 1)), StrToSym(c.symbole));
  }
  EXPECT_EQ(texte_cellule(nieme(nieme(grille_poule(p), 0), 0), l), "***");
  // Emptied with a text key: the user is told first, then symbol and touches go.
  fixer_cellule_grille(g, 2, 1, StrToSym("v"), IntToEnt(5));
  effacer_cellule_grille(g, 2, 1, "abandon");
  Alo* cellule = nieme(nieme(grille_poule(p), 0), 1);
  EXPECT_EQ(car(cellule), nullptr);
  EXPECT_EQ(cadr(cellule), nullptr);
  EXPECT_EQ(g.cellule(2, 1), "");
  ASSERT_FALSE(dialogues_.montres().empty());
  const size_t montres = dialogues_.montres().size();
  // An empty cell, or no key, is emptied without a word; a grid cell without a pool cell
  // only loses its text.
  effacer_cellule_grille(g, 2, 1, "abandon");
  fixer_cellule_grille(g, 3, 1, StrToSym("d"), IntToEnt(1));
  effacer_cellule_grille(g, 3, 1, "");
  EXPECT_EQ(dialogues_.montres().size(), montres);
  g.fixer_cellule(1, 3, "?");
  fixer_cellule_grille(g, 1, 3, nullptr, nullptr);
  effacer_cellule_grille(g, 0, 0, "abandon");
  EXPECT_EQ(g.cellule(0, 0), "");
}

}  // namespace
}  // namespace valdore::essai

namespace valdore::essai {
namespace {

// A team pool's detailed matches follow the grid: a pair cleared in both cells loses its
// relay scores on storing; a pair with a result keeps them.
}  // namespace
}  // namespace valdore::essai
