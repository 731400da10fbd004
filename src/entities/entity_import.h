// Import of entity files into the reserve lists of the tables. Importing never writes into
// a table: every imported entity, and every nation, league, club and team it needs, is made
// in the reserve list of its class (TFicheEntites::liste_reserve), from which the reserve
// commands move entities into the table (entities/reserve.h).
//
// importer_fichier recognises the kind of file (competition XML by its extension, FFF by
// its first line, otherwise a column text file once the user confirms the split), reads it
// with the readers of formats/, and turns every record into entities through the one
// creation routine, creer_entite_importee. An import is all or nothing: the file is read
// whole before anything is made, and when an error breaks off the creation, every entity
// made so far leaves the reserves again and the user is told the file and the line.
#pragma once

#include "formats/imported_record.h"
#include "lang/values.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace valdore {

class TFicheEntites;

// The kind of file a record came from: it decides how the further fields are applied.
enum class SorteImport { fff, colonnes, xml };

// What the creation of many records keeps between two records: indexes of the reserves and
// context lists by their key texts, so that a list of 20,000 fencers is not quadratic.
class ContexteImport {
 public:
  ContexteImport();
  ~ContexteImport();
  ContexteImport(const ContexteImport&) = delete;
  ContexteImport& operator=(const ContexteImport&) = delete;
  // A new entity of the class with the defaults of its fields (nouvel_objet), copied from a
  // model made once per class.
  Alo* nouvelle_entite(Alo* classe);
  // The reserve object of the class whose key text is the key (nil when none), and the
  // recording of a new one.
  Alo* trouver(Alo* classe, const std::string& cle);
  void noter(Alo* classe, const std::string& cle, Alo* objet);
  // A reserve club of that name and nation that one of the two leaves without a league: any
  // club of the name when no league is given; otherwise one without a league, which then
  // takes the league. Nil when none, so that one club of a name is made, not one with its
  // league and one without.
  Alo* club_sans_ligue(const std::string& club, const std::string& nation, Alo* ligue);
  // The context club of a code / of a name (nil when none).
  Alo* club_contexte_code(const std::string& code);
  Alo* club_contexte_nom(const std::string& nom);

 private:
  std::unordered_map<Alo*, std::unordered_map<std::string, Alo*>> index_;
  std::unordered_map<std::string, Alo*> clubs_code_, clubs_nom_;
  std::unordered_map<Alo*, Alo*> modeles_;  // counted
  bool clubs_lus_ = false;
  void lire_clubs();
};

// The key texts under which the reserve is searched: nation by nom; league by nom and
// nation; club by nom, league and nation; team by nom (or by id).
std::string cle_import(Alo* objet, Alo* classe);

// The first object of the list whose fields all show the given texts (display texts: a
// referenced object shows its nom, nothing shows empty); a nil field ends the pairs.
Alo* chercher_objet_par_champs(Alo* liste, Alo* champ1, const std::string& texte1,
                               Alo* champ2 = nullptr, const std::string& texte2 = {},
                               Alo* champ3 = nullptr, const std::string& texte3 = {},
                               Alo* champ4 = nullptr, const std::string& texte4 = {});

// Creates one entity of the class in its reserve with its affiliations (nation, league,
// club, and in a team competition the fencer's team) from the texts of a record; nil when
// the family name is empty (and for a team record, when neither name nor team text is
// given). `crees` grows by one for each entity of the class made.
Alo* creer_entite_importee(Alo* classe, const FicheImportee& f, int& crees, ContexteImport& ctx);

// Applies the further fields of a record to the entity made from it, by the rules of its
// kind of file.
void appliquer_champs_importes(Alo* classe, Alo* entite, const FicheImportee& f, SorteImport sorte);

// The reserves of every open table as they stand, so that an import that breaks off can put
// them back: annuler frees every entity made since (held nowhere else), valider keeps them.
class InstantaneReserves {
 public:
  InstantaneReserves();
  ~InstantaneReserves();  // valider when neither was called
  InstantaneReserves(const InstantaneReserves&) = delete;
  InstantaneReserves& operator=(const InstantaneReserves&) = delete;
  void annuler();
  void valider();

 private:
  std::vector<std::pair<TFicheEntites*, Alo*>> tetes_;
  bool fini_ = false;
};

// Creates the entities of the records, all or nothing: on an error the reserves are put
// back and erreur_gene is raised with the file, the line and the message. The number of
// entities of the class made.
int creer_entites_fiches(Alo* classe, const std::vector<FicheImportee>& fiches, SorteImport sorte,
                         const std::string& fichier);

// A name of an imported record that the program's code page cannot hold: the name as
// stored (the characters replaced), the characters lost and the record's line.
struct NomHorsCodage {
  std::string nom;
  std::vector<char32_t> points;
  int ligne = 0;
};
// Tells the user, through the interaction port, which names the code page (its name given)
// could not hold and which characters were replaced (the first 30 names); nothing for none.
// creer_entites_fiches and lire_xml_competition call it once the entities are made.
void signaler_noms_hors_codage(const std::vector<NomHorsCodage>& noms, const std::string& codage);
// The names (Nom and Prenom attributes of each start tag) of a competition XML file in UTF-8
// that the code page cannot hold; empty for a file in another encoding.
std::vector<NomHorsCodage> noms_xml_hors_codage(const std::string& octets,
                                                const std::string& codage);

// Imports one file into the class's reserve (the kind recognised as above), shows the count
// of entities made, then completes the affiliations from the federation's reference lists.
// A file that cannot be read or breaks off is reported with its name (and line) and leaves
// the reserves as they were.
void importer_fichier(Alo* classe, const std::string& chemin);

// ---- competition XML ----

// Reads a competition XML file into the class's reserve (its elements named after the
// class, at depth 2) and shows the report. Raises "XML ERROR ..." for a file that is not
// well formed (nothing made).
void lire_xml_competition(Alo* classe, const std::string& chemin);
// One entity per element (elements in file order): an element whose ID was already met is
// skipped and counted as a duplicate. With equipe_par_id, the team of a fencer is the team
// element of the same file whose ID its Equipe names. Asks once, outside the international
// championships, whether federation licences are to be taken as national licences when the
// elements have no national licence.
void creer_entites_importees(Alo* classe, Alo* elements, const std::string& id_competition,
                             int& doublons, int& crees, bool equipe_par_id);
// The information box of an XML import: the file's date and the reserve counts.
void rapport_import_xml(Alo* info);

// ---- completions ----

void completer_ligues_importees(bool ffe);
void completer_nations_importees();

// ---- context files ----

// The objects of a context file (new objects of the class with its defaults, in no table),
// in the reverse order of the file's lines.
Alo* lire_fichier_contexte(const std::string& chemin, Alo* classe, Alo* info_champs);
// Ties the leagues and clubs of the context lists together by their codes.
void completer_ligues_nations();

}  // namespace valdore
