// Field tools of the table windows' edit menu: bib numbers (dossard) by the competition's
// first bib number, identifiers (id) for the exchange files, the entry rank (serie) of the
// unranked, the short names (NomSur10) and their size, the short texts of the piste links
// and the line of a fencer in the television athlete list.
#pragma once

#include "lang/values.h"

#include <string>

namespace valdore {

class TFicheEntites;

// "mettre": the first bib number asked (the competition's prem_dossard, else the
// convention), then every entity's dossard = its key + first number - 1.
void mettre1Click(TFicheEntites& table);
// The prompt of the first bib number: the convention table, a warning line when the
// proposed number does not follow it, then the text prem_dossard.
std::string invite_premier_dossard(int32_t propose);
// "effacer": every bib number cleared, once the user agrees.
void effacer1Click(TFicheEntites& table);

// Every entity without id gets "VLD" + its key (from the last row up); the count.
int completer_ids(Alo* classe);
// The entity's id, made as above when missing; nil for nil.
Alo* id_ou_cle(Alo* entite);

// The largest serie of the table, -1 when none has one.
int32_t serie_max(TFicheEntites& table);
// Asks the rank to give the entities without serie (proposed: 1 more than the start when
// above 0, else than serie_max, at least 1) and gives it; false when cancelled.
bool rang_aux_non_classes(TFicheEntites& table, int32_t depart);
void Rangauxnonclasses1Click(TFicheEntites& table);

// Computes the short names of every row (tous) or of those without one.
void calculer_noms_courts(TFicheEntites& table, bool tous);
void Calculerlesnomscourtsmanquant1Click(TFicheEntites& table);
void Recalculertouslesnomscourts1Click(TFicheEntites& table);
// The pairs of rows whose short names are equal without regard to case; shown when asked
// from the menu or when there are some. The number of pairs.
int ChercherDoublonsCourtsClick(TFicheEntites& table, bool menu);
// Asks the short-name size (10..20); a new size is stored in the competition and the
// options, and the short names are computed again.
void Tailledesnomscourts1Click(TFicheEntites& table);

// The short text of an entity for the piste links (10 characters) and its nation code
// (3 characters), transliterated from Cyrillic when asked.
std::string nom_court_entite(Alo* entite, bool translitterer);
std::string code_nation_3(Alo* entite, bool translitterer);

// One line per row: bib, name, name fitted to 18 characters with capital initials, nation,
// the nation's long name; fields separated by ";", lines by CR LF.
std::string lignes_tele_athletes(TFicheEntites& table);

}  // namespace valdore
