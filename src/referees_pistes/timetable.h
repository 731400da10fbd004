// Pistes and start times for the pools of a round or the matches of one table: the line
// list of the piste-and-time window (one line per pool or match with its time and piste),
// the piste-list and time-list texts, the filling methods (global from a first time and an
// interval, global from a times formula, step by step, colour patterns), the checks
// (missing times and pistes, unknown pistes, a piste given one time twice, unreadable typed
// times) and the writing into the pools or the matches with the table's settings object
// pistes_heures.
//
// Times are minutes from midnight here (-1: none) and become times of day only when written.
// Piste lists: words separated by blanks; a word of digits, "-" and digits (b >= a) is the
// range a to b; any other word of digits an integer; any other word a name ("A-B" and
// "Red-2" are names). A list expands to at most 1024 pistes; the rest is cut and reported.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

constexpr int MAX_PISTES_LISTE = 1024;

// The items of a piste-list text; coupee (when given) tells whether the list was cut at
// 1024 items.
std::vector<std::string> pistes_de_texte(const std::string& texte, bool* coupee = nullptr);
// The same as a new list of integers and texts (freed by the caller with liberer).
Alo* liste_pistes_de_texte(const std::string& texte);
// Every item as a text (a new list).
Alo* liste_noms_pistes_de_texte(const std::string& texte);
// The items that are not among the competition's pistes (case ignored).
std::vector<std::string> pistes_non_utilisees(const std::vector<std::string>& pistes);

// A typed time: "h", "h:m", blanks removed; hours 0 to 23, or 24:00; minutes 0 to 59;
// -1 when it is no time.
int lire_heure_grille(const std::string& texte);
// A time text read by the normal rule ("10" is 10:00, 8h30 is 8:30); -1 when none.
int lire_heure(const std::string& texte);
// An interval: "15" counts minutes, "1:30" hours and minutes; -1 when unreadable.
int lire_intervalle(const std::string& texte);
// "h:mm" of an interval in minutes (90 is 1:30).
std::string texte_intervalle(int minutes);
// "hh:mm" of a time (empty for -1).
std::string texte_heure(int minutes);
std::vector<int> liste_heures_intervalle(const std::string& premiere, const std::string& intervalle,
                                         int nombre);
std::vector<int> liste_heures_formule(const std::string& formule);

// A match that needs a time: no bye, with the winner check no winner, both seeds <= n.
bool match_a_placer(Alo* match, bool verifier_vainqueur, int n);

struct LignePistesHeures {
  int place = 0;         // pool number, or match position from 1
  int heure = -1;        // minutes, -1 none
  std::string piste;     // empty none
  bool a_placer = true;  // a table match that needs no time shows "termine"
  std::string texte;
  std::string cellule_heure;  // the manual grid's typed time cell
};

// A table that feeds the one being assigned: its day and its earliest and latest times.
struct TableauPrecedent {
  Alo* nom = nullptr;
  int jour = 0;
  int heure_min = -1, heure_max = -1;
};

// The window's state: what is assigned, the parameters of the filling and the lines.
struct PistesHeures {
  bool poules = true;
  int tour = 0;
  Alo* nom_tableau = nullptr;
  Alo* tableau = nullptr;
  int premier_numero = 1;
  int nb_places = 0;
  int nb_a_placer = 0;
  int taille_simulee = 1024;
  int limite = 1024;
  // Method: 0 global, 1 global formula, 2 step by step, 3 colour patterns (tables), 4 manual.
  int methode = 0;
  std::string pistes, heure1 = "8:30", intervalle = "15", heures;
  int nombre = 1;
  int cycle = 0;  // 0 on times with the same piste, 1 on pistes with the same time, -1 none
  bool sauter = true, max_pistes = true;
  int jour = 0;
  bool verification = false;
  std::vector<LignePistesHeures> lignes;
  int heure_min = -1, heure_max = -1;
  std::vector<TableauPrecedent> precedents;
  std::string conflit;  // the first day or start-time conflict with the preceding tables
};

// The day and the earliest and latest time of the table's matches that need a time.
TableauPrecedent heures_tableau(Alo* nom);
// The tables that feed a table: for the first active table of its series the tables its
// series' origins name (the last table of a series whose winners come, a table whose losers
// come), else the table before it.
std::vector<Alo*> tableaux_precedents(Alo* nom);
// The day and start-time conflicts of the chosen day and earliest time with the preceding
// tables: the full text (empty when none); the first conflict in premier.
std::string erreurs_tableaux_precedents(const PistesHeures& ph, int jour, int heure,
                                        std::string& premier);

// The line text: the place on 3 characters, two blanks, the time and piste label (or the
// text of "termine").
std::string texte_ligne(const LignePistesHeures& l);
// Opens for the pools first to last of the current round / for the matches of a table.
void ouvrir_pistes_heures_poules(PistesHeures& ph, int premier, int dernier);
void ouvrir_pistes_heures_tableau(PistesHeures& ph, Alo* nom_tableau);
// The number of times proposed for the pistes: max(1, ceil(places / pistes)).
int nombre_heures_propose(const PistesHeures& ph);
// Fills (or clears) the lines by the chosen method; false when it refused (unknown pistes,
// an interval of 0:00 step by step), with a message.
bool remplir_pistes_heures(PistesHeures& ph, bool remplir);
// Completes the lines without time, each at the first free time of its piste.
bool remplir_pas_a_pas(PistesHeures& ph, const std::vector<int>& heures,
                       const std::vector<std::string>& pistes);
// The colour pattern appended to the pistes ("Blue 5 5 Blue ..." with the edits' names).
std::string motif_couleurs(bool double_motif, const std::vector<std::string>& noms);
// The colour edits pre-filled from the competition's piste names: Blue, Yellow, Green, Red,
// 5, 6, 7, 8 or the first spelling among the names (Bleue, Bleu; Jaune; Verte, Vert; Rouge;
// P5 ...).
std::vector<std::string> prerenseigner_pistes_couleurs();
// The simulation of an incomplete table: the simulated size held between the number of
// places + 1 and twice it; the lines made again over the same matches (a match whose seeds
// pass the size counts as a bye).
void simuler_remplissage(PistesHeures& ph, int taille);
// Whether the table has no competitor yet (the simulation is offered then).
bool tableau_vide(const PistesHeures& ph);
// The error text of the lines (empty when none); with the time check, the typed time cells.
std::string erreurs_grille(PistesHeures& ph, bool verifier_heures);
// Warns of lines without time or piste; true when something is missing.
bool verifier_manques(PistesHeures& ph);
// Takes a typed row of the manual grid (place index from 0).
void prendre_ligne_grille(PistesHeures& ph, int index, const std::string& heure,
                          const std::string& piste);
// Writes the times and pistes into the pools or matches, and the table's settings.
void ecrire_pistes_heures(PistesHeures& ph);

// The piste-and-time window, shown modally on the state; it answers the next table to show
// (nil: end). Start-up installs it; without one nothing opens.
using FenetrePistesHeures = std::function<Alo*(PistesHeures&)>;
void installer_fenetre_pistes_heures(FenetrePistesHeures f);
// Opens the window for the pools of the current round (all of them with mode 1, else the
// range the user chooses) / for one table; the next table to treat, or nil.
void affecter_pistes_heures_poules(int mode);
Alo* affecter_pistes_heures_matchs(Alo* nom_tableau, bool verifier);

}  // namespace valdore
