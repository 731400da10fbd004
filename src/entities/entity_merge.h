// Duplicate search across the competition and the merging of two entities of one table:
// the reports of duplicate leagues and clubs and of exact duplicate fencers and referees,
// the automatic merge of exact duplicate nations, leagues and clubs, the merge of two rows
// with the replacement of every reference to the dropped entity in every table, and the
// hand merge through the choice that the entities' windows install (the merge dialog
// TAgglo, entities/windows/merge_dialog.h).
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>

namespace valdore {

class TFicheEntites;

// Duplicate leagues and clubs (possible duplicates included). With rapport_seul the
// listing is shown (or "pas_doublon"); otherwise the user is asked whether to merge.
bool chercher_doublons_affiliations(bool rapport_seul);
// Exact duplicate fencers and referees; nothing is shown when there are none.
bool chercher_vrais_doublons(bool rapport_seul);
// Menu "RechercheDoublons".
void RechercheDoublonsClick();
// Merges every exact duplicate of the nation, league and club tables, tells how many, then
// reports the fencer and referee duplicates.
void fusionner_doublons_affiliations();
// The exact duplicates of one table merged into their upper row; the number of merges.
int fusion_automatique_table(TFicheEntites* table);
// Merges the dropped row into the kept one: every table's references to the dropped entity
// go to the kept one, then the dropped row leaves its table.
void fusionner_lignes(TFicheEntites* table, int gardee, int lachee, bool log);
// In one table, every reference to the dropped entity (fields whose type is the merged
// class) becomes the kept entity, with the parent affiliations taken from it.
void remplacer_affiliation(TFicheEntites* table, Alo* classe_fusion, Alo* lachee, Alo* gardee);
bool remplacer_dans_entite(Alo* classe_table, Alo* entite, Alo* champ, Alo* gardee, Alo* lachee,
                           Alo* classe_fusion);

// The entity search of a table (title key, rows 1 ..): the chosen row, 0 for none. The
// window layer installs the search dialog; until then a choice among the display texts.
using RechercheEntite = std::function<int(TFicheEntites& table, const std::string& cle_titre)>;
void installer_recherche_entite(RechercheEntite r);
int rechercher_entite(TFicheEntites& table, const std::string& cle_titre);

// The hand merge's choice of two rows of the table: true with the kept and the dropped row,
// false when the user gave up. The entities' windows install the merge dialog (TAgglo);
// without it nothing is merged.
using ChoixAgglomeration = std::function<bool(TFicheEntites& table, int& gardee, int& lachee)>;
void installer_choix_agglomeration(ChoixAgglomeration c);
// Menu "agglomérer": the hand merge.
void agglomrer1Click(TFicheEntites& table);

}  // namespace valdore
