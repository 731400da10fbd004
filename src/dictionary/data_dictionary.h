// The data dictionary: the class descriptions of every record of a competition (fields with
// their types, widths, labels, defaults, checks, orders and document columns), the base and
// enumerated types, the vocabulary of interned symbols, and the built-in definition texts
// the descriptions are made from.
//
// Two levels:
// - The value level, as every part of the program reads it: a class is an interned symbol
//   whose value is an object holding `type` (the class itself), `typetype` `entite`, one
//   property per field (the field description, an object of attributes), the class-level
//   keys as written, `tous_les_champs` and `champs_affiches`. `def_classe` builds or
//   completes such a description; the interpreter calls it for (def_classe CLASS ...).
// - The dictionary of a competition kind (`DictionnaireDonnees`): the class descriptions
//   obtained by evaluating the definition forms of that kind (the built-in texts, or a
//   schema file from outside), checked, held apart from the symbols and shared read-only.
//   It is built once per kind and source; opening a competition installs a fresh copy of
//   its descriptions on the class symbols (`installer`), so that what tables and documents
//   add at run time (column widths, entry controls) never reaches the shared dictionary.
//   The typed views (`DescriptionClasse`, `DescriptionChamp`) answer the queries of the
//   entity tables, the entry form, the documents and the exports.
#pragma once

#include "lang/values.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace valdore {

class Objet;

// ---------------------------------------------------------------------------------------
// Vocabulary

// The symbols the dictionary reads and writes, interned once (by init_symboles, or on first
// use). Names are lower case, as interned.
struct Vocabulaire {
  // types and their marks
  Symbole *type, *typetype, *de_base, *enumere, *entite, *valeurs, *nomchamp;
  Symbole *chaine, *entier, *decimal, *symbole, *date, *moment;
  Symbole *image, *pass_affi, *pass, *affiliation, *categorie;
  // field attributes
  Symbole *texte, *taille, *taille_doc, *taillecar, *maxcar, *defaut, *style, *obligatoire,
      *sans_saisie, *saisie_bloquee, *invisible, *mere, *fille, *si_besoin, *si_modifie, *pasclas,
      *pastab, *paspoule, *no_col, *edit;
  // styles and computing rules
  Symbole *majuscule, *minuscule, *titre, *titre1, *chiffre;
  Symbole *calcul_categorie, *calcul_nomprenom, *calcul_cid_ffe, *calcul_region_ffe;
  // class-level keys
  Symbole *tous_les_champs, *champs_affiches, *affichage, *affichage_red, *affiliations,
      *utilise_par, *ordres_doc, *ordres_clas, *selections_doc, *champs_export, *champs_import,
      *verif_item, *verif_ajout_item, *sans_navigation, *avec_saisie_suppression, *sans_traitement,
      *avec_description, *modeles_possibles, *hors_menu_tables, *entites_premieres, *tables;
  // order directions
  Symbole *croissant, *decroissant;
  // the classes of the built-in descriptions
  Symbole *competition, *formule, *tireur, *equipe, *tour_de_poules, *suite_tableaux,
      *description_tableau, *multi_affichage, *criteres_arbitres, *arbitre, *assistant, *club,
      *ligue, *nation, *matchencours, *piste, *url_live_video, *fichier_web, *classetexte;
  // the forms and the option
  Symbole *def_classe, *def_enumere, *options, *descri_from_app;
};
const Vocabulaire& voc();

// Interns the whole vocabulary of the program's keys, creates the six base types and the
// fifteen enumerated types, and registers the def_classe and def_enumere primitives with
// the interpreter. Called once at start-up after init_atomes and init_primitives; safe to
// call again (the enumerated types get their built-in values back).
void init_symboles();
// The interpreter code of (def_enumere NAME (values ...)): any number of arguments.
constexpr int CODE_DEF_ENUMERE = 322;

// Registers (def_classe CLASS ...) and (def_enumere NAME (values ...)) with the interpreter;
// init_symboles does it, and every loader of this file makes sure it is done.
void init_primitives_dictionnaire();

// ---------------------------------------------------------------------------------------
// Types

// Interns the name, gives it typetype de_base; result the symbol.
Symbole* def_type_de_base(const std::string& nom);
// Checks that the values are a list (context "def_enumere"), interns the name, gives it
// typetype enumere and valeurs the list (replacing earlier values); result the symbol.
Symbole* def_enumere(const std::string& nom, Alo* valeurs);
// The first value of the enumerated type whose printed name begins with the first letter of
// the text (compared in upper case), or nil. On a type that is not enumerated a console line
// is written first.
Alo* LettreToEnumere(const std::string& texte, Alo* type);

bool est_type_de_base(Alo* type);
bool est_type_enumere(Alo* type);
// A class symbol whose installed description is in place (typetype entite).
bool est_classe_entite(Alo* type);
// The values of an enumerated type (nil for anything else); the list belongs to the type.
Alo* valeurs_enumere(Alo* type);

// Defines the enumerated type `affiliation` afresh from the competitor class: its values are
// the types of the fields named in the class's `affiliations`, in that order (club ligue
// nation for individual fencers, equipe first in team events). Result the type symbol.
Symbole* definir_type_affiliation(Alo* classe_competiteur);

// ---------------------------------------------------------------------------------------
// Class descriptions (value level)

// (def_classe CLASS name1 value1 name2 value2 ...), given the rest of the form unevaluated:
// builds or completes the description of CLASS and returns the class symbol; nil for an
// empty rest. An object value is a field description (it gets nomchamp, and texte and type
// when missing); any other value is a class-level key. A later def_classe of the same class
// replaces the properties it names and leaves the others. While a dictionary is being built
// (DictionnaireDonnees), the description goes into that dictionary instead of the symbol.
// A class or field name that is not a symbol raises the symbol check's error.
Alo* def_classe(Alo* reste);

// Defines the class of free-text documents, classeTexte (fields marge_gche and texte), on
// its symbol. Called once at start-up.
void definir_classe_texte();

// ---------------------------------------------------------------------------------------
// Typed views over descriptions. A view does not own its object: it stays valid while the
// dictionary (or the installed class) it was taken from stays.

class DescriptionChamp {
 public:
  DescriptionChamp(Symbole* nom, Objet* description) : nom_(nom), objet_(description) {}

  Symbole* nom() const { return nom_; }
  Objet* objet() const { return objet_; }
  // Any attribute by its key (nil when absent).
  Alo* attribut(Symbole* cle) const;

  // The type symbol (chaine when the description has none).
  Symbole* type() const;
  // The label key as written: a symbol or a text (the field name when absent).
  Alo* cle_libelle() const;
  // The label shown to the user: the text of the key in the chosen language, or the key as
  // written when it is no text key.
  std::string libelle() const;
  std::optional<int> taille() const;
  std::optional<int> taille_doc() const;
  std::optional<int> taillecar() const;
  std::optional<int> maxcar() const;
  std::optional<int> no_col() const;
  Alo* defaut() const;
  // majuscule, minuscule, titre, titre1, chiffre or nil.
  Symbole* style() const;
  bool obligatoire() const;
  bool sans_saisie() const;  // its presence alone counts
  bool saisie_bloquee() const;
  bool invisible() const;  // its presence alone counts
  bool pas_clas() const;
  bool pas_tab() const;
  bool pas_poule() const;
  Symbole* mere() const;
  Symbole* fille() const;
  // calcul_categorie, calcul_nomprenom, calcul_cid_ffe, calcul_region_ffe or nil.
  Symbole* si_besoin() const;
  Alo* si_modifie() const;

 private:
  Symbole* nom_;
  Objet* objet_;
};

class DescriptionClasse {
 public:
  // A view of the class description object of the symbol `classe`.
  DescriptionClasse(Symbole* classe, Objet* description);

  Symbole* symbole() const { return symbole_; }
  const std::string& nom() const;
  Objet* objet() const { return objet_; }

  // The fields in the order of the form.
  const std::vector<DescriptionChamp>& champs() const { return champs_; }
  const DescriptionChamp* champ(Alo* nom) const;
  const DescriptionChamp* champ(const std::string& nom) const;
  // The lists computed by def_classe (value lists, owned by the description).
  Alo* tous_les_champs() const;
  Alo* champs_affiches() const;

  // A class-level key as written (nil when absent).
  Alo* cle(Symbole* cle) const;
  Alo* cle(const std::string& nom) const;
  // A key written with vrai (de_base, sans_navigation, avec_description ...).
  bool indicateur(Symbole* cle) const;
  // The symbols of a list key (affichage, affiliations, tables ...); empty when absent.
  std::vector<Symbole*> noms(Symbole* cle) const;

  // A named order (ordre_alpha, ordre_structure ...): its list of criteria and directions,
  // nil when the class does not define it.
  Alo* ordre(Alo* nom) const;
  // The orders that the class defines, in the order of the form.
  std::vector<Symbole*> ordres_definis() const;
  // The orders offered for documents and for ranking documents: the names of ordres_doc /
  // ordres_clas that the class defines (a name it does not define sorts nothing and is not
  // offered).
  std::vector<Symbole*> ordres_doc() const;
  std::vector<Symbole*> ordres_clas() const;

  // The document columns available under a champs_ key (as the document window names it)
  // and those chosen by default (the key + "_select"). The two spellings of the ranked
  // slide-show columns, champs_doc_rang_diapo and champs_doc_diapo_rang, answer for each
  // other. Nil when the class has neither.
  Alo* colonnes_doc(const std::string& cle) const;
  Alo* colonnes_doc_choisies(const std::string& cle) const;
  // Every key that begins with "champs_" (other than the two computed lists), in form order.
  std::vector<Symbole*> cles_colonnes() const;

 private:
  Symbole* symbole_;
  Objet* objet_;
  std::vector<DescriptionChamp> champs_;
  std::unordered_map<Symbole*, size_t> index_;
};

// The view of the description installed on a class symbol (that of the open competition);
// empty when the symbol carries no class description.
std::optional<DescriptionClasse> classe_installee(Alo* classe);

// ---------------------------------------------------------------------------------------
// The dictionary of a competition kind

enum class SorteCompetition { individuelle, par_equipes };

class DictionnaireDonnees {
 public:
  // Evaluates the definition forms of the lines (in the program's code page) and checks the
  // classes. `source` names the lines in errors (the schema file's path). Only def_classe and
  // def_enumere forms may stand in a dictionary; since types are shared by the whole program,
  // the enumerated types of the lines are defined only once every check has passed, and never
  // under the name of a base type or a class. Raises erreur_gene with a message naming the
  // source, and the class and field when the fault is in one: a form that does not read, a
  // form of another kind, an unknown type, an attribute of the wrong kind, a class or a
  // class-level key that the kind requires and that is missing.
  static std::shared_ptr<const DictionnaireDonnees> construire(
      const std::vector<std::string>& lignes, const std::string& source, SorteCompetition sorte);
  // The same, from a file (clear or scrambled); a file that cannot be read raises too.
  static std::shared_ptr<const DictionnaireDonnees> depuis_fichier(const std::string& chemin,
                                                                   SorteCompetition sorte);
  ~DictionnaireDonnees();
  DictionnaireDonnees(const DictionnaireDonnees&) = delete;
  DictionnaireDonnees& operator=(const DictionnaireDonnees&) = delete;

  SorteCompetition sorte() const { return sorte_; }
  const std::string& source() const { return source_; }
  // The classes in the order of their first definition.
  const std::vector<DescriptionClasse>& classes() const { return classes_; }
  const DescriptionClasse* classe(Alo* nom) const;
  const DescriptionClasse* classe(const std::string& nom) const;

  // Puts a fresh copy of every class description on its class symbol, after clearing the
  // class symbols of a competition (the built-in classes), so that the open competition
  // reads and completes its own copy. classeTexte is left as it is.
  void installer() const;

 private:
  DictionnaireDonnees(SorteCompetition sorte, std::string source);
  friend class ConstructeurDictionnaire;

  SorteCompetition sorte_;
  std::string source_;
  std::vector<std::pair<Symbole*, Objet*>> objets_;  // counted holds
  std::vector<DescriptionClasse> classes_;
  std::unordered_map<Symbole*, size_t> index_;
};

// The dictionary of a kind built from the built-in texts, built on first use and shared.
std::shared_ptr<const DictionnaireDonnees> dictionnaire_integre(SorteCompetition sorte);

// The name of the schema file of a kind: "schemaIndiv.ptt" or "schemaEq.ptt".
const char* nom_fichier_schema(SorteCompetition sorte);

// The dictionary a competition of the kind opens with: the built-in one while the option
// descri_from_app is on; otherwise the kind's schema file in the folder, read once and
// shared until the file changes. A schema file that cannot be read or is faulty is reported
// on the console (and in `erreur` when given) and the built-in dictionary is used instead.
std::shared_ptr<const DictionnaireDonnees> dictionnaire_competition(
    SorteCompetition sorte, const std::string& dossier_schemas, std::string* erreur = nullptr);

// dictionnaire_competition, then installer: what opening or creating a competition does.
std::shared_ptr<const DictionnaireDonnees> charger_dictionnaire_competition(
    SorteCompetition sorte, const std::string& dossier_schemas, std::string* erreur = nullptr);

// ---------------------------------------------------------------------------------------
// Built-in texts

// The three built-in definition texts (UTF-8), the resource files resources/schemas/
// individual_classes.ptt, team_classes.ptt and common_classes.ptt compiled into the program
// by the build (cmake/embed_resources.cmake), so that no installed file is needed.
const char* texte_classes_individuelles();
const char* texte_classes_equipes();
const char* texte_classes_communes();

enum class TexteIntegre { individuel, equipes, commun };
// A built-in text in the program's code page.
const std::string& texte_integre(TexteIntegre t);
// Splits a text into its lines (line breaks CR, LF or CR LF; empty lines dropped) and
// appends them to the list.
void ajouter_lignes_texte(const std::string& texte, std::vector<std::string>& lignes);
// The lines of a kind: its own text followed by the common text.
std::vector<std::string> lignes_integrees(SorteCompetition sorte);

// The option descri_from_app of the options object: on unless it holds faux.
bool option_descri_from_app();

}  // namespace valdore
