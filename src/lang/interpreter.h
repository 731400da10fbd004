// The interpreter of definition forms and the loaders of definition files.
//
// Definition files (the competition file, the options file, schema files, context,
// categories and formula files) are sequences of forms in the value text syntax, each a call
// such as (def NAME key value ...). Arguments are never evaluated: a form's arguments are the
// values read from the text. A primitive is bound to a symbol by an integer code stored in the
// symbol's function cell; the hundreds digit of the code gives its number of arguments (0, 1
// or 2 exactly; 3 and more: any number, the whole argument list being passed).
//
// Registering a primitive (the data dictionary registers def_classe this way):
//   definir_primitive_liste(CODE_DEF_CLASSE, [](Alo* args) { return ...; });
// and binding a further symbol to a code: lier_primitive("def_enumere", 322).
#pragma once

#include "lang/values.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

constexpr int CODE_SETQQ = 201;       // (setqq SYMBOL VALUE)
constexpr int CODE_DEF = 320;         // (def ENTITY key value key value ...)
constexpr int CODE_DEF_CLASSE = 321;  // (def_classe CLASS field attributes ...)

using Primitive0 = std::function<Alo*()>;
using Primitive1 = std::function<Alo*(Alo*)>;
using Primitive2 = std::function<Alo*(Alo*, Alo*)>;
// Arity 3 and more: the list of the arguments (a1 ... an), not counted, owned by the form.
using PrimitiveListe = std::function<Alo*(Alo*)>;

// The implementation of a code (replacing any earlier one). The code's hundreds digit must
// match the kind: 0, 1, 2 for the fixed arities, 3 and more for the list form.
void definir_primitive0(int code, Primitive0 f);
void definir_primitive1(int code, Primitive1 f);
void definir_primitive2(int code, Primitive2 f);
void definir_primitive_liste(int code, PrimitiveListe f);
// Stores the code (an interned integer) in the function cell of the named symbol.
void lier_primitive(const std::string& nom_symbole, int code);

// Binds setqq, def and def_classe to their codes and installs setqq and def. Called once at
// start-up after init_atomes; safe to call again.
void init_primitives();

// Evaluates a form: nil gives nil; a symbol its value; a list is a call of the primitive
// its first element names, with the rest as arguments; any other value gives itself.
// Failures raise erreur_gene (through erreur_alo) with the interpreter's messages.
Alo* eval(Alo* forme);

// Which forms of a definition file are evaluated. Files that come from outside (a context,
// categories, formula or competition file) are loaded with the names they may define, so
// that no such file can rebind a setting it has no business with.
struct FiltreDefinitions {
  bool tous = false;                // every form (the program's own files)
  std::vector<std::string> noms;    // the names that (def NAME ...) forms may define
  std::vector<std::string> appels;  // other forms accepted, by the primitive they call

  static FiltreDefinitions toutes();
  static FiltreDefinitions de_noms(std::vector<std::string> noms);
  // The options file: (def options ...) and setqq forms.
  static FiltreDefinitions options();
  // A context file: (def contexte ...) only.
  static FiltreDefinitions contexte();
  // A categories file: (def info_categorie ...) only.
  static FiltreDefinitions categories();
  // A schema file of the data dictionary: (def_classe ...) and (def_enumere ...) forms.
  static FiltreDefinitions schema();
};

// Reads and evaluates the forms of a definition file, form by form. The filter is the symbol
// `tous` or a list of names (only (def NAME ...) forms whose NAME is in the list are
// evaluated). A failure while reading or evaluating stops the loading, shows the message
// fic_pas_charge with the file name and gives false; the forms already evaluated stay.
bool charger_definitions(const std::string& fichier, Alo* filtre);
bool charger_definitions(const std::string& fichier, const FiltreDefinitions& filtre);
// charger_definitions when the file exists; otherwise asks the user for it.
bool charger_definitions_cherche(const std::string& fichier,
                                 const FiltreDefinitions& filtre = FiltreDefinitions::toutes());
// The first value of a file, or nil: up to three attempts 50 ms apart; with the report flag
// (outside display-station mode) a failure and a late success are traced. Never raises.
Alo* charger_fichier_alo(const std::string& fichier, bool rapporter);

// Display-station mode silences the reports of charger_fichier_alo (set at start-up).
void fixer_mode_diapo_interpreteur(bool oui);

}  // namespace valdore
