// The order of a table window's rows: the current order key and order of the window, the
// test whether the rows are out of order, the re-sort that rewrites only the rows whose
// entity changed and keeps the selected entity selected, the order buttons and the order
// menu with its check marks, and the by-competition switch of the multi-competition mode.
#pragma once

#include "entities/entity_table.h"

#include <string>
#include <vector>

namespace valdore {

// Whether some pair of consecutive rows is out of the current order.
bool a_trier(TFicheEntites& t);
// Re-sorts the rows along the current order when needed (program's merge sort); only the
// rows whose entity changed are redisplayed; the current row follows its entity. The
// number of rows rewritten.
int trier_table(TFicheEntites& t);
// Makes the order key current (the class's property of that name; ordre_structure_ffe in
// French-federation competitions when the class has one; idcompetition first in the
// by-competition mode), sorts, and checks the order's item of the order menu (the table's
// commands, when it has them).
void choisir_ordre(TFicheEntites& t, const std::string& cle);

// One item of the order menu.
struct ElementOrdre {
  std::string nom;      // the menu item's name
  std::string cle;      // the order key
  std::string legende;  // the caption key
};
// The items of the order menu that show for a class (pure: what the competition says is
// given): French-federation competition, team event, the competition's word for leagues.
std::vector<ElementOrdre> elements_menu_ordre(const std::string& classe, bool ffe, bool par_equipes,
                                              const std::string& texte_ligue);
// Every item of the order menu, in menu order (the caption key is the order key).
const std::vector<ElementOrdre>& tous_elements_ordre();

void alphaClick(TFicheEntites& t);
void structureClick(TFicheEntites& t);
void parserieClick(TFicheEntites& t);

// The by-competition switch (one for every table window, off at start).
bool par_competition();
void MenuParCompetitionClick(TFicheEntites& t);
void MenuGlobalClick(TFicheEntites& t);

// Installs trier_table as the table tool that the entry and the network use.
void installer_tri_tables();

}  // namespace valdore
