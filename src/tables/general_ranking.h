// The general ranking of the competition: first the competitors ranked by the tables, then,
// round of pools by round of pools from the last to the first, those who stopped in that
// round, and at the end of the competition the competitors who withdrew. Stored as
// "clas_gene". Also the helpers on ranking rows that the rankings of the tables and the
// ranking documents share.
//
// Completed rows: (status, rank, entity, phase mark, status when not normal); the phase mark
// is t for rows from the tables and p for rows from the pools.
#pragma once

#include "lang/values.h"
#include "pools/pool_documents.h"  // seconde_langue_documents, texte_seconde_langue

#include <string>
#include <vector>

namespace valdore {

// The general ranking (new rows owned by the store once stored), or nil before the
// competition starts or while a computation runs. With a model of an individual event whose
// ordre_select is ordre_rang, the last competitor of the tables part gets barre = 2 and the
// last of each later part barre = 1 (cleared on every other competitor).
Alo* clasmt_gene(Alo* modele);
// Not on an auxiliary or display station: computes it, and marks the final ranking's web
// page to rebuild (without republier) or asks the web services for a republication of every
// page (services_web().demander_republication()).
void calculer_clas_gene(bool republier);

// Ranks written from `premier` (mode T, P or 3): a rank 0 becomes none; unranked rows are
// skipped; a row ties with the previous ranked one when both statuses are out of combat or
// equal and their column 3 values are equal; in mode P column 3 first takes the rank; in
// mode 3 a rank of 4 is written as 3.
void preparer_lignes_classement(Alo* lignes, int premier, char mode);
// The rows with a rank (in order) stay; the others move to `sans_rang` (new lists).
void separer_classement(Alo*& lignes, Alo*& sans_rang);
// Every row cut to 5 columns; column 3 the mark (t, or p unless already t); column 4 the
// entity's status when not normal, else the row's status when out of combat, else for a row
// of the tables the status (abandon, forfait) with which its competitor left them, else nil.
void completer_classement(Alo* lignes, Alo* marque);
// The position of the last ranked row, counting ties (1 2 3 3 gives 4).
int dernier_rang(Alo* lignes);
// The last row of that entity.
Alo* chercher_dans_classement(Alo* entite, Alo* lignes);
// Warns of entities ranked twice; their count.
int verifier_doubles_classement(Alo* lignes);
// c5 of every row's entity.
void marquer_c5(Alo* lignes, Alo* lettre);
// The entities of the rows whose status passes the filter (nil: any; a list: any of it) and
// whose rank lies in bas..haut; each gets its group, rank and medal, and as statut_clas its
// own status, or when that is normal the row's status column (a withdrawal in the tables)
// (new list).
Alo* liste_par_rangs_entre(Alo* lignes, Alo* filtre, int bas, int haut);
Alo* liste_par_rangs(Alo* lignes);
// Replaces the property of every entity by its short status code (DNF, EXC, DNS; other
// values unchanged, a normal status none).
void convertir_attribut(Alo* entites, Alo* cle);
// The same for several properties, in one pass over each entity's properties (at most 64).
void convertir_attributs(Alo* entites, const std::vector<Symbole*>& cles);
// Opens a ranking document of the entities (the model's typeClas chooses the subtitle and
// the form code) in the document window.
void document_classement(Alo* modele, Alo* entites, const std::string& titre);

// True when a final ranking of rounds `tours` down to 1 holds the entity with a status
// other than q and x.
bool rang_fin_poules(Alo* entite, int tours);

}  // namespace valdore
