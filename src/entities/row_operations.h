// The operations of a table window on its rows as a whole: deleting rows (the selection,
// every absent entity, a range), marking entities present or absent (the selection, all of
// them, or one after the other in the check-in loop), counting the present entities and
// showing the counts in the status bar, finding the row of an entity, and keeping the
// class's column widths and order when the user changes them.
//
// Rows 1 .. RowCount-1 hold the entities; row 0 (the header) is never an entity.
#pragma once

#include "entities/entity_table.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// ---- deleting ----

// The row scan of a deletion over rows 1 .. nb_lignes-1: the rows of the range
// [premiere, derniere] that `garder` refuses stay, every other row of the range goes; the
// answer is the former row of each row left, in order (row 0 excluded).
std::vector<int> plan_suppression(int nb_lignes, int premiere, int derniere,
                                  const std::function<bool(int ligne)>& supprimable);

// Deletes the deletable rows of the range (see the window's deletability test): asks first
// when demander, tells why a row stays when rapport_refus, deletes absent entities only
// unless toutes, and refreshes the activity of referees or the competitors still in the
// competition when rafraichir. Keeps the selection, renumbers, recounts.
void supprimer_lignes(TFicheEntites& t, int premiere, int derniere, bool rapport_refus,
                      bool demander, bool toutes, bool rafraichir);
// "supprimer les absents": every absent row, after a question.
void supprimerlesabsents1Click(TFicheEntites& t);
// The delete button: the selected rows, every flag on.
void BtnSupprClick(TFicheEntites& t);
// Set while rows are being deleted (the web rows leave the deleted keys alone meanwhile).
bool suppression_en_cours();

// ---- presence ----

void marquer_presence_lignes(TFicheEntites& t, bool toutes, Alo* valeur);
void prsent1Click(TFicheEntites& t);
void absent1Click(TFicheEntites& t);
void TousPresents1Click(TFicheEntites& t);
void TousAbsents1Click(TFicheEntites& t);
// The presence given to new entities, with the check marks of its two menu items.
void prsentpardfaut(TFicheEntites& t, Alo* valeur);
void prsentpardfaut1Click(TFicheEntites& t);
void absentpardfaut1Click(TFicheEntites& t);
// The check-in loop: the search dialog in presence mode, again and again, until it is
// closed without an entity.
void pointage2Click(TFicheEntites& t);

// ---- counts ----

// The classes whose status bar shows counts.
bool classe_avec_barre_etat(Alo* classe);
int nb_presents(TFicheEntites& t);
int nb_dans_32_FIE(TFicheEntites& t);
int nb_continent(TFicheEntites& t, const std::string& code);
// 2 every present entity, 1 present and still in the competition, -1 present and out of it
// (a new list in row order).
Alo* les_presents(TFicheEntites& t, int sorte);
// The two texts of the status bar as combien writes them.
std::pair<std::string, std::string> textes_barre_etat(TFicheEntites& t);

// ---- one field, rows and names ----

void put_prop_entite(TFicheEntites& t, Alo* entite, Alo* valeur, Alo* champ);
int indice_entite(TFicheEntites& t, Alo* entite);
int choix_indice_entite(TFicheEntites& t, const std::string& cle_titre);
void chercher1Click(TFicheEntites& t);
void selectionner_ligne(TFicheEntites& t, int ligne);
Alo* dejaCeNom(TFicheEntites& t, const std::string& nom);
Alo* entite_par_nom_exact(TFicheEntites& t, const std::string& nom);
int nb_lignes_champ_rempli(TFicheEntites& t, Alo* champ);
void effacer_champ_table(TFicheEntites& t, Alo* champ);
void effacer_champ_au_dela(TFicheEntites& t, Alo* champ, int32_t limite);

// ---- columns ----

void StringGrid1ColumnMoved(TFicheEntites& t);
void StringGrid1MouseUp(TFicheEntites& t);
// The column widths (taille) and places (no_col) that the user set keep for the whole run:
// each change is noted, and the class's descriptions take them again when a competition's
// data dictionary is installed anew (reprendre_colonnes_session, on creating the tables).
void retenir_colonne_session(Symbole* classe, Symbole* champ, Symbole* attribut, int valeur);
void reprendre_colonnes_session(Symbole* classe);
void oublier_colonnes_session();
void Colonne1fixe2Click(TFicheEntites& t);
// A column header: the field's label, its short form when it is too wide for the column.
std::string texte_ajuste_largeur(Alo* description, int largeur);
// A cell of an enumerated value: its text, the short form when too wide.
std::string texte_court_ajuste(Alo* entite, Alo* valeur, int largeur);

}  // namespace valdore
