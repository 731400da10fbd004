// The bracket documents (document type tableau): the single-table model modele_tableau, the
// models read from model files, the multi-table models of the formula's multi_affichage rows,
// the zones (one half, quarter ... of a large table) and the version stamps of the
// official-rules mode. This file builds the model's keys (lesNomstableauxN and the other name
// lists of each block, the field list, the zone, subtitle and version) and hands the model to
// the document window, which draws the brackets.
#pragma once

#include "lang/values.h"

namespace valdore {

// From a loaded model (menus, slide-show scripts): the runs checked against the active
// tables, then the options dialog unless it is a slide-show model.
void document_tableau(Alo* modele);
// The options dialog on the model (nil: modele_tableau), then the document.
void definir_modele_tableau(Alo* modele);
// Builds the model's keys and opens the document; false (with the "mauvais_modele" warning)
// when a table of the model is not active, or when the zone question was cancelled.
bool construire_document_tableau(Alo* modele);
// The multi-table document of a model holding liste_tab_a_imp.
void document_plusieurs_tableaux(Alo* modele);
// The document of row n (from 1) of the formula's multi_affichage table.
void document_multi_affichage(int ligne);
// Narrows a run to its active tables (both nil when no active table or two series).
void borner_tableaux_actifs(Alo*& premier, Alo*& dernier);
// The smallest power of two not below n, at least 1.
int puissance_deux_matchs(int n);

}  // namespace valdore
