// Team matches: the line-up of each team (which fencer fences at which relay rank), the pair
// of relay strings that say who meets whom in each relay bout, the order sheet's checks and
// its storing, and the grid of team matches of a team pool (grille_plus).
//
// Kinds: ordinary teams (3 titulars, 9 relays, ranks 1-3 and 4-6), mixed teams (2 boys and 2
// girls, 8 relays, ranks 1-4 and 5-8; boys 1 2 5 6, girls 3 4 7 8) and mixed-weapon teams (4
// bouts, no relay order).
//
// Every pair stored on a team match (tireur, ordre_des_matches, scores) has element 0 for
// the competitor at match-list position 0 of a table match (the higher place of a team pool
// match) and element 1 for the other. A line-up lists fencers by relay rank folded to an
// index: rank d at (d - 1) mod k (k = 3, or 4 mixed); a substitute at k (the boys' column)
// or k + 1 (the girls' column).
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

// Relays of a team match of the open competition: 9, 8 (mixed), 4 (mixed weapons).
int nombre_relais();
// Titulars per team: 3, or 4 in mixed events.
int titulaires_equipe();

// The relay strings (low-rank side, high-rank side); empty for mixed weapons. In mixed
// events by who starts (feminin or not).
std::pair<std::string, std::string> ordres_relais(bool filles_d_abord = false);
// The line-up member who fences for the character of a relay string; nil for none.
Alo* tireur_du_caractere(Alo* composition, char c);

// The rank set of one team from its 8 typed rank fields: "123"/"456" ("1234"/"5678" mixed),
// or empty with the faults (text keys, with the offending character) reported on the
// console. The fencers of the rows are given to check the boys' and girls' rows of mixed
// teams (rows 0..3 boys, 4..7 girls).
std::string verifier_rangs_equipe(const std::vector<std::string>& rangs, Alo* equipe,
                                  std::vector<std::string>* fautes = nullptr);

// The order sheet of one team match: the typed ranks of both teams (8 rows each) and the
// fencer of each row (nil for an empty row); the first team is at side index `premier`.
struct FeuilleRencontre {
  Alo* match = nullptr;
  int premier = 0;
  bool poule = false;            // a team pool match
  int place_i = 0, place_j = 0;  // pool: place i named first in the order of bouts
  bool filles_d_abord = false;
  std::vector<std::string> rangs[2];
  std::vector<Alo*> tireurs[2];
  bool vide_au_chargement[2] = {false, false};
  // The two teams: the first team (table: match-list position 0; pool: place i) and the other.
  Alo* equipes[2] = {nullptr, nullptr};
  // Where the match lives: a table (name, object, match number) or a pool (object, number
  // pool x 100 + i x 10 + j).
  Alo* nom_tableau = nullptr;
  Alo* tableau = nullptr;
  Alo* objet_poule = nullptr;
  int numero_poule = 0;
  int numero = 0;
};
// Loads the sheet of the team match of a code (kind match: a table match; matchPoule: a
// team pool match): the checks of the code, the side index of the first team, each team's
// present fencers (given by `presents`, boys before girls) on its rows (in mixed events the
// girls from row 4), and the ranks shown from the stored line-ups. valide false when the code
// is refused or a team has no fencer.
FeuilleRencontre charger_feuille_rencontre(
    Alo* sorte, const std::string& code,
    const std::function<std::vector<Alo*>(Alo* equipe)>& presents, bool& valide);
// Checks and stores the sheet; true when valid. Nothing is stored when both teams are left
// blank; the recorded substitutions are kept when the line-ups and relay strings come out
// unchanged.
bool valider_feuille_rencontre(FeuilleRencontre& f);
// The sheet's rows from the stored line-up of a side: the rank shown for each member.
std::string rang_affiche(Alo* composition, int indice, bool cote_haut);

// The grid of team matches of a team pool, built on first use: row i (from 1) holds objects
// for the columns j < i, each with i_j_ind_prem (i j f), f = 0 when the pool's merged order
// names i before j.
Alo* grille_plus(Alo* poule);
// The object of places a + 1 and b + 1 (from 0, either order).
Alo* element_grille(Alo* grille, int a, int b);

// The team match of places i and j (from 1) of a team pool: the match object, the side
// index of the first team, and the places swapped so that i is the place named first in the
// order of bouts; the teams of both places.
struct RencontrePoule {
  Alo* grille = nullptr;
  Alo* match = nullptr;
  int premier = 0;
  int place_i = 0, place_j = 0;
  Alo* equipe_i = nullptr;
  Alo* equipe_j = nullptr;
  int numero = 0;  // pool x 100 + i x 10 + j
};
RencontrePoule rencontre_de_grille(Alo* poule, int numero_poule, int i, int j);

// ---- who starts ----

// Boys or girls first: the choice dialog "qui_commence" (girls, boys, automatic draw, preset to
// the draw); automatic takes the draw without asking. feminin, masculin, or nil when the
// dialog was cancelled and cancelling is allowed (otherwise it is shown again).
Alo* qui_commence_sexe(bool annulable, bool automatique);
// Which wheelchair category starts, A or B, on the same rules; nil when cancelled.
Alo* qui_commence_categorie(bool annulable, bool automatique);
// The d_abord of a table (feminin or masculin), chosen and stored when missing (drawn in
// official-rules mode), with the category (cat_d_abord) of a mixed-weapon event in
// `categorie`; when asked, the choice is told. Nil when the table is missing or the choice
// was cancelled (nothing is stored then).
Alo* qui_commence_tableau(Alo* nom_tableau, bool annulable, bool automatique, bool montrer,
                          Alo** categorie = nullptr);

// The rank texts of the two teams of a match from its avant: (first team, other team) =
// ("123", "456") for 0, the reverse otherwise; ("1234", "5678") in mixed events; both empty
// in a mixed-weapon event.
std::pair<std::string, std::string> rangs_cote(int avant);
// "qui_1-4_5-8" in a mixed event, else "qui_1-3_4-6"; the same for the question
// ("deter_qui_...").
std::string texte_qui_1_4();
std::string texte_deter_qui_1_4();

// Who starts for several tables, with the report in the help window: drawn in
// official-rules mode, else drawn or asked as the user chooses; a table whose d_abord is set
// keeps it unless `rechoisir`; with `meme_pour_tous` only the first table is drawn or asked
// and the others take its choice. Then the line-ups of a mixed-weapon event are completed,
// or the low-ranks draw of each table follows (asked first, except in official-rules mode).
void determiner_qui_commence(const std::vector<Alo*>& noms_tableaux, bool meme_pour_tous,
                             bool rechoisir);
// Who starts of one table again, after confirmation (twice when it is already set).
void redeterminer_qui_commence(Alo* nom_tableau);
// The low ranks (avant) drawn for the undecided matches of one table (nil: of every table in
// progress with such a match, each after a question); each drawn match is listed in the help
// window with the ranks of both teams, and the table's general match objects are made again.
// "liste_vide" when no table was eligible. Nothing in a mixed-weapon event.
void choisir_qui_est_1_4_tableaux(Alo* nom_tableau);
// The same for the team matches of the current round of team pools (only in the pools
// phase, after the constitution of the round).
void choisir_qui_est_1_4_poules();
// Mixed-weapon events: the line-ups of a table match built from the table's who starts
// (the who-starts dialog is shown first when the table has none); true when the table has
// its d_abord.
bool completer_tireurs_armes_mixtes(Alo* match, Alo* tableau);

// The who-starts dialog of the tables: one row per active table that still has a match
// without a winner; a table already decided is only listed (deja_fait), another can be
// ticked, ticked at first when ready (every match with both places filled).
struct LigneQuiCommence {
  Alo* nom = nullptr;
  std::string libelle;
  bool deja_fait = false;
  bool pret = false;
};
// The rows of the dialog; `pret` (vrai or nil) is stored on each table that may be ticked.
std::vector<LigneQuiCommence> lignes_qui_commence();
// OK of the dialog with the ticked rows: tables not ready need a confirmation, several
// tables the answer to "same draw for all", then determiner_qui_commence runs. False when
// nothing was done.
bool valider_qui_commence(const std::vector<LigneQuiCommence>& cochees);
// Shows the who-starts dialog (the tables window's item, and completer_tireurs_armes_mixtes);
// nothing until the window is installed (start-up).
void montrer_qui_commence();
void installer_dialogue_qui_commence(std::function<void()> montrer);

// ---- the order sheet window ----

// Opens the order sheet of team matches: kind matchPoule (team pools) or match (tables); with
// a code, that match is loaded at once. Called by the pools and tables windows (their menu
// item and the order icon of a match). Nothing until the window is installed (start-up), and
// nothing in a mixed-weapon event.
void saisir_ordre_rencontre(Alo* sorte, const std::string& code);
using OuvertureFeuilleRencontre = std::function<void(Alo* sorte, const std::string& code)>;
// Installs the window's opening (an empty function puts the do-nothing one back).
void installer_saisie_ordre_rencontre(OuvertureFeuilleRencontre ouverture);

}  // namespace valdore
