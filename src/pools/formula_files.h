// Formula files and the making of a formula: the formula file layout (".fta"), the folders
// where such files are sought, the listing of a folder's files for the load page, loading
// a file into the formula tables, saving the series part of the formula as a file, the
// wizard that builds the rounds and the series of a new formula (from a standard file or by
// hand), clearing the formula and the lines of the formula document. Also the four formula
// tables themselves (created, loaded, saved and closed here, for the whole run of a
// competition) and the state the formula window shows: the three title labels of the
// series and the *formula loaded* flag.
//
// Formula file layout (text, one object a line, written and read with the value syntax):
//   ;title                      always written (possibly empty); "12 title" sorts by 12
//   ;description 1              only when not empty
//   ;description 2              only when not empty
//   {[cle 1] [classe suite_tableaux] ...}      the rows of suite_tableaux,
//   ... description_tableau, multi_affichage, Fichier_web, each row with every field of its
//   class (tous_les_champs), its cle and its classe.
// Reading takes for each table the objects of its class that have a cle and skips the rest.
// Formula files come from other computers: a file that cannot be read to its end is refused
// as a whole (the message names the file and the line), and the formula is left unchanged,
// since the rows are read into temporaries and replace the tables only once all were read.
//
// Questions go through the interaction port only (base/interaction.h). The window shows
// what this unit holds through the seam FenetreFormule, which the formula window fills.
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;

// ---------------------------------------------------------------------------------------
// The seam towards the formula window (each part may be empty: nothing is shown then)

struct FenetreFormule {
  // Sets the formula page up and shows it (the formula tab was chosen); true when shown.
  std::function<bool()> nombre_tours_poules;
  // Clears the value labels and the title labels.
  std::function<void()> vider_libelles;
  // Redisplays the parameters, the title labels and the tables' captions.
  std::function<void()> afficher_parametres;
  // The formula tables were just made: their grids go into the window's grid hosts.
  std::function<void()> grilles_creees;
  // The tables are about to be freed: the window lets go of their grids.
  std::function<void()> grilles_fermees;
  // Opens the general parameters entry form (the wizard's last step).
  std::function<void()> modifier_parametres;
};
FenetreFormule& fenetre_formule();

// What the formula asks of the tables engine, which stands above this layer (start-up fills
// it; each may be empty).
struct TableauxPourFormule {
  std::function<void()> creer_tableaux_vides;
  std::function<void()> detruire_fichiers_tableaux;
  std::function<void()> liberer_matchs;
  // The state symbol of a series (vide, preparation, en_cours, termine).
  std::function<Symbole*(Alo* suite)> etat_suite;
  // Recomputes the active tables for that number of entrants of the tables.
  std::function<void(int entrants)> charger_suites_tableaux;
  // The stored initial ranking of the tables (borrowed; nil when none).
  std::function<Alo*()> clastab_initial;
};
// The active tables recomputed for the entrants of the tables: those at the end of the
// pools before the tables, else the length of the initial ranking of the tables.
void recalculer_tableaux_actifs();
TableauxPourFormule& tableaux_pour_formule();

// ---------------------------------------------------------------------------------------
// The window's state kept with the formula

// The title labels of the series section (1 to 3; empty outside).
std::string libelle_suite(int numero);
void fixer_libelle_suite(int numero, const std::string& libelle);
// Set by a successful wizard or load: the next display of the parameters rebuilds the empty
// table objects and the tables data.
bool formule_chargee();
void fixer_formule_chargee(bool oui);

// ---------------------------------------------------------------------------------------
// The formula tables

// The four classes (tour_de_poules, suite_tableaux, description_tableau, multi_affichage).
const std::vector<Symbole*>& classes_formule();
// Registers in the main text table the titles of the formula tables' count fields, each
// made with the plural name of the competitors ("Fencers at the start", ...).
void enregistrer_titres_champs_formule();
// Makes the four table windows (each through creer_fiche_table, owned here) once the field
// titles are registered; tables already made are freed first. Then the window's hook.
void creer_grilles_formule();
// Loads the four tables and the web-files table from the competition folder.
void charger_grilles_formule();
// Saves the four tables into the competition folder (and the copy folder when in use);
// true in a common-data base or on an auxiliary or display station (nothing to save).
bool enregistrer_tables_formule();
// Empties and frees the four table windows.
void fermer_grilles_formule();

// ---------------------------------------------------------------------------------------
// Folders and file names

// The standard formulas of the shipped resources: <second resource folder>/Formules/fr or
// /en.
std::string dossier_formules_standard(bool francais);
// The user's formulas: <first resource folder>/mesFormules.
std::string dossier_formules_perso();
// The main language is French.
bool langue_francaise();
// A path shortened for display: from "Ressources2/" or "Ressources1/" on when present (either
// separator), else the whole path up to 100 characters, else "..." and its last 100.
std::string chemin_court_formule(const std::string& chemin);

// ---------------------------------------------------------------------------------------
// Reading and writing formula files

// What a formula file holds: its comment lines (up to three, without the ";") and the rows
// of the four tables as new objects (owned by this record until taken).
struct ContenuFormule {
  std::vector<std::string> commentaires;
  std::vector<Alo*> suites, descriptions, affichages, fichiers_web;
  ContenuFormule() = default;
  ContenuFormule(const ContenuFormule&) = delete;
  ContenuFormule& operator=(const ContenuFormule&) = delete;
  ~ContenuFormule();
  void vider();
};
// Reads the whole file. False with a message (the file, the line, what is wrong) when it
// cannot be loaded or a value in it cannot be read; the record is then empty.
bool lire_fichier_formule(const std::string& chemin, ContenuFormule& contenu, std::string& erreur);
// The file's text: the comment lines (title always) then the rows of the four tables (the
// web-files table when it exists).
std::string texte_fichier_formule(const std::string& titre, const std::string& description1,
                                  const std::string& description2);

// Tficheformule.lire_formule: the number of series read (0 or less on failure; a damaged
// file is reported and nothing changes). When series were read the four tables are replaced
// by the file's rows, the comment lines go into the title labels, the formula rows are
// stamped (rafraichir_formule) and the display groups and web files stamped modified.
int lire_formule(const std::string& chemin);
// enregistrer_formule_modele: asks the two description texts and a file name in the user's
// folder (made fit for a file name), confirms overwriting, puts the texts in the title
// labels and writes the file. True when written.
bool enregistrer_formule_modele();
// Writes the current series part under that path with those labels (the safe write).
bool ecrire_formule_modele(const std::string& chemin);

// ---------------------------------------------------------------------------------------
// The load page's listing

struct EntreeFormule {
  std::string chemin;
  int cle = 0;                            // the sort key
  std::string titre;                      // the title (without its number), or the path
  std::vector<std::string> descriptions;  // lines 2 and 3 when they are comments
};
// The "*.fta" files of the folder (names made fit for a file name before use; unreadable
// files left out), sorted by key ascending, files with one key keeping their listing order.
// A title beginning with an integer gives that key; other titles 1001, 1002 ...; a first line
// without ";" 2001, 2002 ... and the path as title. Texts are cut at 200 characters.
std::vector<EntreeFormule> lister_formules(const std::string& dossier);

// ---------------------------------------------------------------------------------------
// The wizard

// The row of the kinds' table.
struct SorteFormule {
  int taille_poule = 6;
  int exemptes = 0;
  int chargeur = 1;  // 0 nothing, 1 direct table, 2 preliminary and main table, 8 teams
  bool troisieme = false;
  bool equipes_standard = false;
  bool inacheve = false;
};
// The row of a kind (1 to 6) for an individual or team competition.
SorteFormule sorte_formule(int sorte, bool equipes);
// choisir_type_formule: the kind chosen (1 to 6) and whether it was accepted.
struct ChoixSorteFormule {
  int sorte = 1;
  bool accepte = false;
};
ChoixSorteFormule choisir_type_formule();
// Tficheformule.ajouter_tour: appends one round row; entrants becomes its entites_fin minus
// its exempted, i.e. the qualified count carried on.
void ajouter_tour(int& entrants, int numero, int exemptes, int taille_poule, Alo* critere_decalage,
                  Alo* critere_placement);
// Tficheformule.charger_formule_standard: true when a formula was obtained.
bool charger_formule_standard(int entrants, int chargeur, bool troisieme, bool equipes_standard,
                              bool inacheve);
// Tficheformule.creer_formule: true when a formula was obtained (the competition is then
// marked modified); on failure the whole formula is cleared.
bool creer_formule(int entrants, int tours, int taille_poule, int exemptes, int chargeur,
                   bool troisieme, bool equipes_standard, bool inacheve);
// The wizard (kind, entrants, rounds, then creer_formule and the parameters form); true when
// a formula was made.
bool assistant_formule();

// ---------------------------------------------------------------------------------------
// Clearing and the document

// Tficheformule.vider_formule: full mode also resets the rounds; both clear the series,
// descriptions and web files.
void vider_formule(bool complet);
// The lines of the formula document (a new list of texts; an empty text is a blank line).
Alo* texte_formule();

}  // namespace valdore
