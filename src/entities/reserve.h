// The reserve of a table: entities loaded from a file (a federation list, a ranking, last
// year's competition) that are not yet part of the competition. The organiser imports one,
// some or all of them into the table; an imported entity brings its nation, league, club
// and team into their tables, where a duplicate already there is taken instead of a new
// one. The reserve also gives the fencers their entry-ranking numbers and ranks the nations
// of the reserve by points.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

class TFicheEntites;

// Imports one reserve entity into the table, as the entry form's import does without its
// dialog: a new entity of the table's class takes every property of the reserve entity, an
// affiliation (an entity of a class that has a table) being imported into its own table
// first; the result of the addition with the duplicate test (the existing duplicate when
// there is one). Nil for nil.
Alo* importer_de_reserve(TFicheEntites* table, Alo* source);

// The information "<class> : reserve_vide"; true when the reserve is empty.
bool reserve_vide_signalee(TFicheEntites* table);

// Imports a list of reserve entities (asking first when told to); false when the reserve
// is empty or the user says no. The table windows are hidden meanwhile.
bool importertous(TFicheEntites* table, Alo* liste, bool demander);
// The whole reserve imported, the automatic merge of affiliations run and the reserve
// emptied (for the fencers of a team event, the teams' reserve too).
void importer_reserve_tous(TFicheEntites* table, bool demander);
// Individual events: the reserve entities that are exact duplicates of a table entity
// leave the reserve; with rapport the number is shown when some left.
void retirer_de_reserve_deja_presents(TFicheEntites* table, bool rapport);

// The reserve menu of the table window.
void Charger1Click(TFicheEntites& table);
void Vider1Click(TFicheEntites& table);
void effectif1Click(TFicheEntites& table);
void importer1Click(TFicheEntites& table);
void importercertainsClick(TFicheEntites& table);
void importertous1Click(TFicheEntites& table);
// Writes ClasNatReserve.txt in the folder (made when missing): one line per nation, its
// name, two blanks and the sum of the points of its reserve entities, largest first.
void Classementdesnationsdelarserve1Click(TFicheEntites& table, const std::string& dossier);
void NoSerieReserve1Click(TFicheEntites& table);

// The choice of some reserve entities: the multi-selection dialog of the window layer; until
// it is installed, a question whether to take them all. A new list; nil when nothing was
// chosen.
using SelectionMultiple =
    std::function<Alo*(TFicheEntites& table, Alo* liste, const std::string& titre)>;
void installer_selection_multiple(SelectionMultiple s);
// The search of one reserve entity (title key "chercher_res"); nil when none was chosen.
using RechercheReserve = std::function<Alo*(TFicheEntites& table, const std::string& cle_titre)>;
void installer_recherche_reserve(RechercheReserve r);

}  // namespace valdore
