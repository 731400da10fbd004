/*
 * Evaluates the small language of the definition files and loads those files. A symbol's function
 * cell holds an integer code, the code selects a C++ function in one table, and eval calls it with
 * the arguments as written, unevaluated. Loading reads one form at a time, drops those the filter
 * refuses, evaluates the rest and gives each form up afterwards. A primitive therefore needs both
 * its name bound to a code and a function registered under that code before a form using it is
 * evaluated.
 */
#include "lang/interpreter.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "lang/value_reader.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace valdore {

namespace {

// One implementation per code; the code's hundreds digit says which member is set (arity 1
// and the list form share the signature of one argument).
struct Implementation {
  // The registration functions fill one member and leave the others empty; eval tests the member
  // before calling it.
  Primitive0 f0;
  Primitive1 f1;  // arity 1, or the list of the arguments from arity 3 on
  Primitive2 f2;
};

// A local static is built on first use, so registration works even during the initialisation of
// other static objects.
std::map<int, Implementation>& primitives() {
  static std::map<int, Implementation> p;
  return p;
}

// While set, charger_fichier_alo reports neither failures nor repeated attempts.
bool mode_diapo = false;

// Code 215, for example, has arity 2. From 300 on, the quotient no longer gives a number of
// arguments, only the list form.
int arite(int code) { return code / 100; }

// Runs before the table is touched, so a mismatch such as definir_primitive1 with code 203 leaves
// it unchanged.
void verifier_arite(int code, int attendue_min, int attendue_max) {
  int a = arite(code);
  if (a < attendue_min || a > attendue_max)
    throw erreur_gene("definir_primitive: code " + std::to_string(code) +
                      " does not match the kind of primitive");
}

// (setqq SYMBOL VALUE): the value is stored unevaluated, counted.
Alo* primitive_setqq(Alo* symbole, Alo* valeur) { return setqq(symbole, valeur); }

// (def ENTITY key value key value ...): each value stored under its key on the entity's
// object, without dereferencing an old value; a last key without value is ignored.
Alo* primitive_def(Alo* args) {
  Alo* entite = verif_symbole("def, l'entit\xE9", car(args));
  // Advances by pairs: in (def e a 1 b 2) it stores 1 under a, then 2 under b. Each value goes in
  // as read, so a list is stored as a list and not called.
  for (Alo* l = cdr(args); consp(l) && consp(cdr(l)); l = cddr(l)) {
    Alo* cle = verif_symbole("def, le nom de champ", car(l));
    put_prop_sans_liberer(entite, cadr(l), cle);
  }
  return entite;
}

void montrer_information(const std::string& texte) { information(texte); }

// The messages about a file, whose one argument is the file name (a text value that lives
// only for the call, so that no name is interned).
std::string message_pas_charge(const std::string& nom) {
  Chaine argument(nom);
  return message("fic_pas_charge", &argument);
}
std::string message_cherche(const std::string& nom) {
  Chaine argument(nom);
  return message("cherche_fic", &argument);
}
std::string message_non_trouve(const std::string& nom) {
  Chaine argument(nom);
  return message("fic_non_trouve", &argument);
}

// Whether a form passes the filter.
bool accepte(Alo* forme, const FiltreDefinitions& filtre) {
  if (filtre.tous) return true;
  if (!consp(forme)) return false;
  Alo* tete = car(forme);
  if (!est_symbole(tete)) return false;
  const std::string& nom = static_cast<Symbole*>(tete)->nom;
  // A def form is judged by its entity alone, through noms; listing "def" in appels has no effect.
  // All other forms are judged by the name of the function they call.
  if (nom == "def") {
    Alo* entite = cadr(forme);
    if (!est_symbole(entite)) return false;
    const std::string& nom_entite = static_cast<Symbole*>(entite)->nom;
    // Only the wanted name is lowered; the symbol's name is compared as it is stored.
    for (const std::string& n : filtre.noms)
      if (minuscules(n) == nom_entite) return true;
    return false;
  }
  for (const std::string& a : filtre.appels)
    if (minuscules(a) == nom) return true;
  return false;
}

FiltreDefinitions filtre_de(Alo* filtre) {
  FiltreDefinitions f;
  // Compares pointers, which relies on StrToSym giving the same object for the same name. Any
  // other filter fills only noms, so it lets through nothing but def forms, and a nil filter
  // accepts no form.
  if (filtre == StrToSym("tous")) {
    f.tous = true;
    return f;
  }
  for (Alo* l = filtre; consp(l); l = cdr(l))
    if (est_symbole(car(l))) f.noms.push_back(static_cast<Symbole*>(car(l))->nom);
  return f;
}

}  // namespace

void definir_primitive0(int code, Primitive0 f) {
  verifier_arite(code, 0, 0);
  primitives()[code] = Implementation{std::move(f), nullptr, nullptr};
}
void definir_primitive1(int code, Primitive1 f) {
  verifier_arite(code, 1, 1);
  primitives()[code] = Implementation{nullptr, std::move(f), nullptr};
}
void definir_primitive2(int code, Primitive2 f) {
  verifier_arite(code, 2, 2);
  primitives()[code] = Implementation{nullptr, nullptr, std::move(f)};
}
void definir_primitive_liste(int code, PrimitiveListe f) {
  verifier_arite(code, 3, 1000000);
  primitives()[code] = Implementation{nullptr, std::move(f), nullptr};
}

void lier_primitive(const std::string& nom_symbole, int code) {
  Symbole* s = StrToSym(nom_symbole);
  Alo* code_entier = IntToEnt(code);
  // The test is on object identity: the write is skipped only when the cell already holds the very
  // object IntToEnt returned.
  if (fonc_symbole(s) != code_entier) set_fonc(s, code_entier);
}

void init_primitives() {
  // Names and functions are registered separately. def_classe gets only its name here; a call to
  // it fails in eval until a function is registered under CODE_DEF_CLASSE.
  lier_primitive("setqq", CODE_SETQQ);
  lier_primitive("def", CODE_DEF);
  lier_primitive("def_classe", CODE_DEF_CLASSE);
  definir_primitive2(CODE_SETQQ, primitive_setqq);
  definir_primitive_liste(CODE_DEF, primitive_def);
}

// Nil gives nil, a symbol its value, and any other value that is not a list gives itself. Only a
// list is a call, and its head must be a symbol.
Alo* eval(Alo* forme) {
  if (!forme) return nullptr;
  if (est_symbole(forme)) return val_symbole(forme);
  if (forme->genre() != Genre::liste) return forme;
  Alo* f = verif_symbole("eval, le nom de fonction", car(forme));
  Alo* cellule = fonc_symbole(f);
  if (!cellule)
    erreur_alo(
        "eval, fonction ind\xE9"
        "finie",
        f);
  if (!est_entier(cellule)) {
    if (cellule->genre() == Genre::liste)
      erreur_alo(
          "eval, les fonctions Alo ne sont pas implant\xE9"
          "es",
          cellule);
    erreur_alo("eval, fonction incorrecte", cellule);
  }
  int code = static_cast<Entier*>(cellule)->valeur;
  Alo* args = cdr(forme);
  int n = longueur(args);
  // Codes below 300 demand the exact number of arguments. The list form accepts any number and
  // leaves the checking to the primitive.
  if (arite(code) <= 2 && arite(code) != n)
    erreur_alo("appel avec arit\xE9 incorrecte (" + std::to_string(n) + ") de la fonction pascal",
               f);
  // find is used because operator[] would add an empty entry for an unknown code.
  auto it = primitives().find(code);
  if (it == primitives().end())
    erreur_alo(
        "fonction pascal non d\xE9"
        "finie " +
            std::to_string(code),
        nullptr);
  const Implementation& p = it->second;
  switch (arite(code)) {
    case 0:
      if (p.f0) return p.f0();
      break;
    case 1:
      if (p.f1) return p.f1(car(args));
      break;
    case 2:
      if (p.f2) return p.f2(car(args), cadr(args));
      break;
    default:
      if (p.f1) return p.f1(args);
      break;
  }
  // Reached when the entry exists but its function is empty. No value is returned after this call,
  // so erreur_alo must leave by an exception.
  erreur_alo(
      "fonction pascal non d\xE9"
      "finie " +
          std::to_string(code),
      nullptr);
}

FiltreDefinitions FiltreDefinitions::toutes() {
  FiltreDefinitions f;
  f.tous = true;
  return f;
}

FiltreDefinitions FiltreDefinitions::de_noms(std::vector<std::string> noms) {
  FiltreDefinitions f;
  f.noms = std::move(noms);
  return f;
}

FiltreDefinitions FiltreDefinitions::options() {
  // Accepts the def form of options and, whatever symbol it sets, every setqq form.
  FiltreDefinitions f = de_noms({"options"});
  f.appels = {"setqq"};
  return f;
}

FiltreDefinitions FiltreDefinitions::contexte() { return de_noms({"contexte"}); }

FiltreDefinitions FiltreDefinitions::categories() { return de_noms({"info_categorie"}); }

FiltreDefinitions FiltreDefinitions::schema() {
  FiltreDefinitions f;
  f.appels = {"def_classe", "def_enumere"};
  return f;
}

bool charger_definitions(const std::string& fichier, Alo* filtre) {
  return charger_definitions(fichier, filtre_de(filtre));
}

bool charger_definitions(const std::string& fichier, const FiltreDefinitions& filtre) {
  TMemoryFile* f = TMemoryFile::Create(fichier);
  bool ok = false;
  bool charge = false;
  try {
    charge = f->Charger(true);
    if (charge) {
      while (true) {
        Alo* forme = lire(*f);
        // Reading nil does not by itself mean the end, since nil may also be written in the file;
        // the position has to confirm it.
        if (!forme && f->a_la_fin()) break;
        if (!accepte(forme, filtre)) {
          // A refused form was never evaluated, so nothing else can hold a part of it. After eval,
          // dereferencer is used instead, because setqq and def may have stored parts of the form.
          liberer(forme);
          continue;
        }
        try {
          eval(forme);
        } catch (...) {
          // The form must be given up on this path too before the error goes on to the outer
          // handler.
          dereferencer(forme);
          throw;
        }
        dereferencer(forme);
      }
      ok = true;
    }
  } catch (const std::exception&) {
    // One failing form ends the load; the definitions evaluated before it stay in effect.
    ok = false;
  }
  TMemoryFile::Liberer(f);
  // A file that cannot be loaded is reported by the memory file; a form that fails is
  // reported here.
  if (!ok && charge) {
    montrer_attention(message_pas_charge(fichier));
  }
  return ok;
}

bool charger_definitions_cherche(const std::string& fichier, const FiltreDefinitions& filtre) {
  std::error_code ec;
  // With an error code the test does not throw; a path that cannot be examined counts as absent
  // and leads to the dialog.
  if (std::filesystem::exists(fichier, ec)) return charger_definitions(fichier, filtre);
  std::string nom = nom_de_fichier(fichier);
  std::string invite = message_cherche(nom);
  montrer_information(invite);
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::ouvrir;
  d.titre = invite;
  d.dossier_initial = repertoire_de(fichier);
  d.nom_initial = nom;
  std::optional<std::string> choisi = choisir_nom_fichier(d);
  if (!choisi || choisi->empty()) return false;
  // The name sought may stand anywhere in the chosen path, in any case: for "options.txt", both
  // "OPTIONS.TXT" and "old_options.txt" are accepted.
  if (majuscules(*choisi).find(majuscules(nom)) != std::string::npos)
    return charger_definitions(*choisi, filtre);
  montrer_attention(message_non_trouve(nom));
  return false;
}

Alo* charger_fichier_alo(const std::string& fichier, bool rapporter) {
  Alo* v = nullptr;
  int essais = 0;
  try {
    while (true) {
      ++essais;
      v = lire_fichier_alo(fichier);
      // Nil is the only sign of failure, so a file whose value is nil is also read three times,
      // with two waits of 50 ms.
      if (v || essais >= 3) break;
      attendre_ms(50);
    }
    bool rapport = rapporter && !mode_diapo;
    if (rapport && !v) {
      tracer("ERROR: \"" + message_pas_charge(fichier));
      std::string description = description_fichier(fichier);
      if (!description.empty()) console("  >>> " + description);
    } else if (rapport && essais > 1) {
      tracer("\"" + fichier + "\" " + message("charge_essai", IntToEnt(essais)));
    }
  } catch (...) {
    // An exception while reading ends the attempts and gives nil; one raised while reporting does
    // not lose the value already read.
    noter_exception_avalee("charger_fichier_alo: reporting a value file");
  }
  return v;
}

void fixer_mode_diapo_interpreteur(bool oui) { mode_diapo = oui; }

}  // namespace valdore
