// Objects of the object language: ordered property lists whose keys are interned symbols,
// the property operations, the printed forms of objects and the display texts that windows,
// grids and documents show for a value.
//
// Every operation that takes an "object" also accepts a symbol standing for the object that
// is its value (a symbol whose value is nil stands for no object). Keys are compared by
// identity. A property never holds nil: storing nil deletes it. Properties keep the order in
// which their keys were first set. A property's value is counted; a foreign object is
// stored wrapped in an Ovni (see values.h) and get_prop returns the wrapper.
#pragma once

#include "lang/lists.h"
#include "lang/values.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace valdore {

class Propriete final : public Alo {
 public:
  Symbole* cle = nullptr;        // interned, not counted
  Alo* valeur = nullptr;         // counted
  Propriete* suivant = nullptr;  // next property of the object
  Propriete() { compter_cree(Genre::propriete); }
  ~Propriete() override { compter_libere(Genre::propriete); }
  Genre genre() const override { return Genre::propriete; }
  // "[" + printed key + " " + printed value + "]" under the same options.
  std::string en_texte(const std::string& options) const override;
  void ajouter_texte(std::string& sortie, const std::string& options) const override;
};

class Objet final : public Alo {
 public:
  Propriete* premiere = nullptr;  // owned chain of properties
  Objet() { compter_cree(Genre::objet); }
  ~Objet() override { compter_libere(Genre::objet); }
  Genre genre() const override { return Genre::objet; }
  // The first character of the options ("" counts as " ") selects how objects show:
  // "0" by their cle when they have one (inner objects too), "1" in full with inner objects
  // by cle, "a" by their nom, "b" in full with inner objects by nom, anything else in full.
  // In full: count prefix, "{", the properties whose value is neither nil nor a wrapped
  // foreign object, each followed by one blank when the property has a next one, "}".
  std::string en_texte(const std::string& options) const override;
  void ajouter_texte(std::string& sortie, const std::string& options) const override;
  // Identity; no object comes before another.
  bool egal(const Alo* autre) const override { return autre == this; }
};

// ---------------------------------------------------------------------------------------
// Resolving and checking

bool est_objet(const Alo* v);
// Raises context + " n'est pas un objet" unless the value is an objet.
Objet* verif_objet(const std::string& contexte, Alo* v);
// A symbol gives its object (nil when it has no value); an objet gives itself; nil raises
// context + ", l'objet est vide"; any other value (or a symbol whose value is no object)
// raises context + " sur une chose qui n'est pas un objet".
Objet* objet_de(Alo* v, const std::string& contexte);

// ---------------------------------------------------------------------------------------
// Properties (argument order as written)

// The value under the key; nil for a nil object, a symbol without object or an absent key.
Alo* get_prop(Alo* objet, Alo* cle);
// Sets the property; nil deletes it; the old value is dereferenced. Nothing when the
// object or the key is nil; the key must be a symbol; a symbol without object gets a new
// empty object.
void put_prop(Alo* objet, Alo* valeur, Alo* cle);
void put_prop(Alo* objet, Etranger* valeur, Alo* cle);
inline void put_prop(Alo* objet, std::nullptr_t, Alo* cle) {
  put_prop(objet, static_cast<Alo*>(nullptr), cle);
}
// The same, but the old value is not dereferenced.
void put_prop_sans_liberer(Alo* objet, Alo* valeur, Alo* cle);
// Unlinks the property with that key; with the flag its value is dereferenced. The
// property cell itself is always deleted (nothing else can hold it).
void del_prop(Alo* objet, Alo* cle, bool liberer);
void del_prop_sans_liberer(Alo* objet, Alo* cle);
// put_prop(objet, nil, k) for every key k of `cles` (at most 64), in one walk of the
// object's properties: the first property of each key is unlinked and its value
// dereferenced. Nothing for a nil object or a symbol without object.
void del_props(Alo* objet, const std::vector<Symbole*>& cles);
// A filter of a few keys by their addresses, for a walk of many properties that looks for
// them: a key outside the filter is none of them (one inside may be one).
class FiltreCles {
 public:
  explicit FiltreCles(const std::vector<Symbole*>& cles) {
    for (const Symbole* c : cles) bits_ |= marque(c);
  }
  bool peut_etre(const Alo* cle) const { return (bits_ & marque(cle)) != 0; }

 private:
  static uint64_t marque(const void* cle) {
    return uint64_t{1} << ((reinterpret_cast<uintptr_t>(cle) >> 4) & 63u);
  }
  uint64_t bits_ = 0;
};
// put_prop unless the current value is egal_alo to the new one; sets `change` to true when
// it stores (never to false).
void put_prop_si_change(Alo* objet, Alo* valeur, Alo* cle, bool& change);
// The same; true when it stored.
bool put_prop_modif(Alo* objet, Alo* valeur, Alo* cle);
// When the display text of the current value is the text: nothing and false; else stores
// StrToChaine of the text and true.
bool put_prop_texte(Alo* objet, const std::string& texte, Alo* cle);
// Appends the value (unless memq) to the list under the key, in place; a missing property
// gets a one-element list.
void ajouter_prop_liste(Alo* objet, Alo* valeur, Alo* cle);
// put_prop(destination, get_prop(source, key), key): copying an absent property deletes.
void copier_prop(Alo* source, Alo* cle, Alo* destination);
// When the two values are loosely equal: nothing and false; else the copy and true.
bool copier_prop_modif(Alo* source, Alo* cle, Alo* destination);
// An integer value: stores value + n and returns it; else 2147483647, nothing changed.
int32_t incr_prop(Alo* objet, Alo* cle, int32_t n);
int32_t get_prop_entier(Alo* objet, Alo* cle);
std::string get_prop_texte(Alo* objet, Alo* cle);
std::string get_prop_texte_defaut(Alo* objet, Alo* cle, const std::string& defaut);
std::string get_prop_majuscule(Alo* objet, Alo* cle);
std::string get_prop_minuscule(Alo* objet, Alo* cle);
// Follows a path of keys (one symbol or a list of symbols) from the object; the keys cid
// and region are computed from the current object by the installed rule (below), unless
// the starting object's classe is ligue. The last value reached; nil when a step gives nil.
Alo* Gget_prop_l(Alo* objet, Alo* cles);
// The rule that computes the federation codes cid and region of an entity from its league.
// The entities layer installs it; until then (and with nullptr) they are nil.
using CalculCodeLigue = Alo* (*)(Alo* entite, Symbole* cle);
void installer_calcul_code_ligue(CalculCodeLigue calcul);
// The calculation installed (nullptr when none).
CalculCodeLigue calcul_code_ligue_installe();
// A new list of the keys in property order.
Alo* TousLesNomProp(Alo* objet);
// A new empty object, count 0.
Objet* creer_objet();
// A new object with the same keys in the same order: list values copied one level
// (copylist), other values shared (and counted). The argument must be an objet.
Objet* copyobjet(Alo* objet);
// copier_prop of each field of the list champs_affiches of the source's class.
void copier_champs_affiches(Alo* source, Alo* destination);
// Makes the destination's properties those of the source: each source property through
// put_prop_modif, then the destination's keys that the source lacks deleted.
void copier_les_proprietes(Alo* source, Alo* destination);
// When the value under the key is a list: deletes the property and frees the cells of the
// list and of its nested lists, leaving the atoms (liberer_cellules_rec).
void liberer_prop_liste(Alo* objet, Alo* cle);

// ---------------------------------------------------------------------------------------
// Display texts

// Empty for nil; an object with a nom: AloToStr of the name; a list: ListeToTexte; else
// AloToStr.
std::string AloToTexte(const Alo* v);
// "(" the display texts of the elements separated by one blank (nil as "()") ")".
std::string ListeToTexte(const Alo* l);
// "0" for nil, else AloToStr.
std::string AloToStrOuZero(const Alo* v);
// The display text (nil empty, a named object its name, else AloToStr), padded with blanks
// to the width while the Latin alphabet setting is on and it fits: on the right for nil,
// named objects and texts, on the left for every other value.
std::string AloToTexteCadre(const Alo* v, int largeur);
// AloToStrOpt with every single quote doubled, for use inside a quoted literal.
std::string objet_texte_opt(const std::string& options, const Alo* v);

}  // namespace valdore
