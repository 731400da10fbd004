// Table files: each entity table of a competition is stored in one text file of the
// competition folder, named after its class ("tireur.txt", "suite_tableaux.txt" ...),
// holding one object per line in the value syntax ("{[cle 1] [nom \"DUPONT\"] ...} " and
// CR LF), entities of other tables written as their integer keys, and one more line break
// at the end; classes with avec_description start with comment lines ";" + the series
// labels of the formula window.
//
// This unit writes that file from the table window, reads it back, turns the integer keys
// into objects once every table is loaded (placeholders "@XXX<key>" for keys without
// entity), and merges into a table an entity received from another station.
//
// Writing builds the whole text first and replaces the file safely (temporary file, then
// rename): a failure leaves the old file as it was. A load that breaks off midway counts as
// a failed table, as an unreadable file does, so that the opening asks before a partial
// table can overwrite the complete file.
#pragma once

#include "lang/values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace valdore {

class TFicheEntites;

// The counters of the opening's report (process-wide; reset by the opening before the
// tables are loaded).
struct RapportChargement {
  int tables_echouees = 0;            // person and affiliation tables that failed to load
  std::string texte_tables_echouees;  // " " + class name for each of them
  int tables_formule_echouees = 0;    // formula tables that failed (formula not at its start)
  int entites_perdues = 0;            // placeholders created (accumulation mode)
  std::string classes_perdues;        // their class names, each once, blank-separated
  int objets_pour_cles = 0;           // objects found where keys were expected
  std::string classes_objets;
};
RapportChargement& rapport_chargement();
void raz_rapport_chargement();
// Accumulation mode: key resolutions add to the counters instead of reporting.
bool mode_accumulation();
void fixer_mode_accumulation(bool oui);

// ---- loading ----

// Loads the table from its file in the folder (asking for the report of a missing file
// except for the piste, URL_live_video, Fichier_web and multi_affichage tables). The number
// of entities, or -1 when reading failed midway.
int charger(TFicheEntites* table, const std::string& dossier);
// Keeps the count of rows that the main file gives each class (the line " nombre N" of its
// definition: its rows at the last save; the opening evaluates only the competition and
// the formula of that file): a table of persons or affiliations then read with fewer rows
// was cut short, and its file is refused by name. Each count serves the next loading of
// its table only; an empty path forgets them all.
void retenir_nombres_annonces(const std::string& principal, const std::vector<Symbole*>& classes);
// Loads the file into the table; with ajout the rows stay and the loaded entities get
// justecharge; rapport asks the memory file to log a missing or unreadable file. The number
// of entities after loading, or -1 when reading failed midway (the rows read so far stay,
// and the table is counted as failed).
int charger2(TFicheEntites* table, const std::string& fichier, bool ajout, bool rapport);
// The file name of a table in a folder: folder + "/" + class name + ".txt" (the piste
// table's temporary file on an auxiliary station); empty when there is none.
std::string nom_fichier_table(TFicheEntites* table, const std::string& dossier);

// ---- writing ----

// Writes the table's file in the folder (every property, one entity per line).
bool enregistrerTable(TFicheEntites* table, const std::string& dossier);
// Writes the rows of the table, then those of each other table given, into one file.
bool ecrire_fichier_table(TFicheEntites* table, const std::vector<TFicheEntites*>& autres,
                          const std::string& fichier, bool tous_champs, int mode_lignes);
// Appends the text of every entity of the table (date filter and layout as
// ecrire_entite_table); false when an error interrupted it.
bool ecrire_lignes_table(TFicheEntites* table, int64_t date_limite, bool tous_champs,
                         int& nb_entites, int64_t& plus_grand_tampon, std::string& texte,
                         int& erreurs, int mode_lignes);
// Appends one entity: with a line mode of 0 or less only when its stamp is above the date
// limit (0: always); mode 2 writes referenced entities in full and one property per line.
// An entity that is not an object of the table's class is counted as an error.
void ecrire_entite_table(TFicheEntites* table, Alo* entite, int64_t date_limite,
                         int64_t& plus_grand_tampon, std::string& texte, int& erreurs,
                         int mode_lignes, Alo* champs);
// Sets date_OED to the stamp on every entity of the table, or only on those without one.
void marquer_date_oed_table(TFicheEntites* table, Alo* tampon, bool tous);

// ---- key resolution ----

// Replaces the affiliation keys of every row by their entities.
void remplacer_cles(TFicheEntites* table);
// The entity of the class designated by the key (an object given instead is taken by its
// key and counted); with creer, a placeholder "@XXX<key>" is made when none exists (in the
// class of the working list's first element when that differs), appended to the working
// list and added to its table with that key.
Alo* objet_de_cle(Alo* classe, Alo*& liste_travail, Alo* cle, int& objets_pour_cles, int& crees,
                  bool creer);
// Reports (or accumulates) the placeholders made and the objects found instead of keys.
void rapport_entites_perdues(int crees, int objets_pour_cles, Alo* classe);
// Each element of the list (a key) replaced by its entity, placeholders made, then reported.
void resoudre_cles_table(Alo* liste, Alo* classe);
void resoudre_cles_liste_simple(Alo* liste, Alo* classe, int& objets_pour_cles, int& crees);
// The third element of each element that has one replaced by the entity of that key.
void resoudre_cles_liste(Alo* listes, Alo* classe);
// Every integer of the list replaced by the entity of that key, nothing created (nil when
// none).
void remplacer_numeros_par_objets(Alo* liste, Alo* classe);

// ---- received entities ----

// Whether two field values are the same once integer keys are resolved through the class's
// table.
bool memes_valeurs(Alo* classe, Alo* v1, Alo* v2);
// Copies the field from the source into the target (integer keys resolved through the
// class's table) when the values differ; true when it copied.
bool copier_champ_si_different(Alo* classe, Alo* source, Alo* champ, Alo* cible);
// Merges an entity received from another station: the text is the entity's objet
// attribute (or its whole XML element). An entity of an auxiliary station (key 100000 or
// more) is found again by its sending station and its key there (cle_aux), any other by its
// key; a found entity takes the displayed fields, a new one is inserted with only the
// fields of tous_les_champs. Then the table is sorted and counted.
void mettre_a_jour_entite_recue(Alo* classe, const std::string& texte,
                                const std::string& poste = std::string());
// Sets a series label of the formula window from a description line of a table file.
void lire_libelle_suite(int numero, const std::string& ligne);

}  // namespace valdore
