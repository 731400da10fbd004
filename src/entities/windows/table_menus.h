// The table windows' menus built from the model's commands: the reserve menu, the team menu
// and the field-tool items of the edit menu, each item named as the commands of a table window
// are (entities/windows/table_controls.h), with its caption and its handler, which runs the
// table's command of that name (entities/reserve.h, entities/team_tools.h,
// entities/field_tools.h, entities/entity_merge.h).
#pragma once

#include <functional>
#include <string>

namespace valdore {

class ElementMenu;
class TFicheEntites;

// The reserve menu of a table window (button "reserve"): its items, with their captions and
// handlers, added under the menu item given. The nations ranking is written into the folder
// that dossier_sortie gives when it runs.
void remplir_menu_reserve(TFicheEntites& table, ElementMenu& menu,
                          std::function<std::string()> dossier_sortie);

// The field-tool items of a table window's edit menu, with their handlers, under the menu
// item given: bib numbers (the fencer table), the rank for the unranked, the short names;
// and the duplicate search and the hand merge of the table.
void remplir_menu_outils_champs(TFicheEntites& table, ElementMenu& menu);

// The team menu of a table window (button "equipe"): "Attribution", "Fiche d'équipe",
// "calculer series" and "calculer points" with their "oui" / "non" items, under the menu
// item given; the check marks follow the competition's switches.
void remplir_menu_equipes(TFicheEntites& table, ElementMenu& menu);

}  // namespace valdore
