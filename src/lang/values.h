// The values of the program's object language: the base class Alo, the atom classes,
// holder counts, the interning tables of integers, symbols and texts, conversions,
// comparisons and the per-kind creation counters.
//
// nil is the null pointer; it is also the empty list. Every other value is an Alo, made on
// the heap and freed only by `liberer` (directly or through a dereference) when its holder
// count allows. Lists and objects are declared in lists.h and objects.h, dates, times of
// day and chronos in dates.h.
//
// Holder counts. A list cell counts its element and its next cell, a property counts its
// value, a symbol counts its value and its function cell. Program variables do not count
// (unless the code asks, `incr_compte`, `affecter_liste`). New values start at 0; interned
// integers, symbols and interned texts start at 32000 (permanent). A count never passes
// 32000 and is never decremented from 0 or from 32000.
//
// Foreign objects. Anything that is not a value (a window, a memory file, a platform item)
// derives from `Etranger`. The operations that store into a list cell or a property have an
// overload taking an `Etranger*`: it stores a new `Ovni` wrapper (count 0) instead. Readers
// of cells and properties (`car`, `get_prop`) return the wrapper as an Alo*; get the object
// back with `contenu_ovni` or `etranger_de<T>`. A wrapper never owns its object.
//
// Counting rule for every value class (including those of dates.h): the constructor calls
// `compter_cree` for its kind (an interned value is constructed only when it is created,
// not when it is found) and the destructor calls `compter_libere`; values are deleted only
// by `liberer`.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace valdore {

// Kind of a value, one per concrete class (used for class tests, counters and messages).
enum class Genre : uint8_t {
  alo,
  ovni,
  chaine,
  entier,
  decimal,
  symbole,
  date,
  moment,
  chrono,
  liste,
  objet,
  propriete
};

// Name of the class of a kind, as messages print it ("entier", "chaine", "Tchrono", ...).
const char* nom_genre(Genre g);

constexpr int16_t COMPTE_PERMANENT = 32000;

// Base class of every value. Holder count: 0 when only program variables hold the value,
// 32000 when permanent, otherwise the number of counted holders.
class Alo {
 public:
  int16_t compte = 0;

  Alo() = default;
  Alo(const Alo&) = delete;
  Alo& operator=(const Alo&) = delete;
  virtual ~Alo() = default;

  // Every value is made in the value pool (value_pool.h), not on the general heap.
  static void* operator new(std::size_t taille);
  static void operator delete(void* p, std::size_t taille) noexcept;

  virtual Genre genre() const { return Genre::alo; }
  // The printed text under an options text (option letters: see the printer).
  virtual std::string en_texte(const std::string& options) const;
  // The same text added at the end of `sortie`: the writers of long texts (a table's file,
  // a list of lists) build them in one buffer rather than one text per value.
  virtual void ajouter_texte(std::string& sortie, const std::string& options) const {
    sortie += en_texte(options);
  }
  // Strict equality, loose equality and order; called only with a value of the same class.
  virtual bool egal(const Alo* autre) const { return false; }
  virtual bool egal_souple(const Alo* autre) const { return false; }
  virtual bool inferieur(const Alo* autre) const { return false; }
};

// An object that is not a value (a window, a memory file, a platform item) stored in a list
// cell or a property through an ovni wrapper. The wrapper never owns it.
class Etranger {
 public:
  virtual ~Etranger() = default;
};

class Ovni final : public Alo {
 public:
  Etranger* contenu = nullptr;
  explicit Ovni(Etranger* e);
  ~Ovni() override;
  Genre genre() const override { return Genre::ovni; }
  std::string en_texte(const std::string& options) const override;
  bool inferieur(const Alo*) const override { return true; }
};

class Chaine final : public Alo {
 public:
  std::string texte;
  explicit Chaine(std::string t);
  ~Chaine() override;
  Genre genre() const override { return Genre::chaine; }
  std::string en_texte(const std::string& options) const override;
  void ajouter_texte(std::string& sortie, const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  bool inferieur(const Alo* autre) const override;
};

// A text folded once for many comparisons (sorts): comparing two folded texts gives exactly
// what Chaine's loose equality and order give on the texts themselves, without folding each
// character at each comparison.
struct TextePlie {
  const std::string* texte = nullptr;  // the text itself
  std::string casse;                   // lower-cased
  std::string accents;                 // lower-cased, accents removed
  bool simple = false;                 // no digit before or after folding: plain byte order
  // The first 8 bytes of each folded form as one number (zeros past the end): when they
  // differ, they order the folded forms as their bytes do.
  uint64_t tete_casse = 0, tete_accents = 0;
};
TextePlie plier_texte(const std::string& texte);
// Chaine::egal_souple and Chaine::inferieur of the two texts.
bool egal_souple_plie(const TextePlie& a, const TextePlie& b);
bool inferieur_plie(const TextePlie& a, const TextePlie& b, bool latin);

// Always interned: make integers with IntToEnt, never with the constructor.
class Entier final : public Alo {
 public:
  int32_t valeur;
  Entier* suivant = nullptr;  // next integer of the same interning chain
  explicit Entier(int32_t v);
  Genre genre() const override { return Genre::entier; }
  std::string en_texte(const std::string& options) const override;
  void ajouter_texte(std::string& sortie, const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  bool inferieur(const Alo* autre) const override;
};

class Decimal final : public Alo {
 public:
  double valeur;
  explicit Decimal(double v);
  ~Decimal() override;
  Genre genre() const override { return Genre::decimal; }
  std::string en_texte(const std::string& options) const override;
  void ajouter_texte(std::string& sortie, const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  bool inferieur(const Alo* autre) const override;
};

// Always interned: make symbols with StrToSym, never with the constructor.
class Symbole final : public Alo {
 public:
  std::string nom;             // lower case, blanks turned into "_"
  Alo* valeur = nullptr;       // counted
  Symbole* suivant = nullptr;  // next symbol of the same interning chain
  Alo* fonction = nullptr;     // function cell, counted
  explicit Symbole(std::string n);
  Genre genre() const override { return Genre::symbole; }
  std::string en_texte(const std::string& options) const override;
  void ajouter_texte(std::string& sortie, const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  bool inferieur(const Alo* autre) const override;
};

// Creation and freed counters per kind. Every constructor calls compter_cree for its kind
// (an interned value only when it is created, not found); every free calls compter_libere.
// (Inline: a reader makes and frees values by the hundred thousand.)
struct CompteurGenre {
  int64_t crees = 0;
  int64_t liberes = 0;
};
namespace detail {
inline constexpr size_t NB_GENRES = static_cast<size_t>(Genre::propriete) + 1;
extern CompteurGenre compteurs[NB_GENRES];
}  // namespace detail
inline void compter_cree(Genre g) { ++detail::compteurs[static_cast<size_t>(g)].crees; }
inline void compter_libere(Genre g) { ++detail::compteurs[static_cast<size_t>(g)].liberes; }

// "<count>" when the options contain "N", else empty. Starts the printed text of every
// class except symbols and properties.
std::string prefixe_compte(const std::string& options, int16_t compte);
void ajouter_prefixe_compte(std::string& sortie, const std::string& options, int16_t compte);

// Printed text with empty options, trimmed while the Latin alphabet setting is on; nil "()".
std::string AloToStr(const Alo* v);
std::string AloToStrOpt(const std::string& options, const Alo* v);

// ---------------------------------------------------------------------------------------
// Start-up and modes

// Sets the constants (2 printed decimals, loose-comparison scale 100, "." separator) and
// interns the base symbols vrai, faux, nom, classe, cle, sexe, genre, masculin, feminin,
// neutre and the integers 0..6, -1, -2, -3. Called once at start; calling it again (tests)
// only resets the constants: the tables are never emptied once values exist, since cached
// symbols all over the program point into them.
void init_atomes();

// Unique-strings mode (on at start): StrToChaine interns its texts (one permanent chaine
// per distinct text); off, every call makes a new chaine with count 0.
bool chaines_uniques();
void fixer_chaines_uniques(bool actif);
// The debug menu item "Unique strings": toggles the mode; result the new state.
bool basculer_chaines_uniques();

// Memory recovery (on in the program): with it off, liberer never frees anything. A test
// setting, used to look for values freed too early.
bool recuperation_memoire();
void fixer_recuperation_memoire(bool actif);

// ---------------------------------------------------------------------------------------
// Holder counts and freeing. The "variable" forms take the variable itself and may set it
// to nil; template overloads accept variables of any value class (Liste*&, Objet*& ...).

// nil: -1; else count + 1 unless it is 32000; result the count.
inline int incr_compte(Alo* v) {
  if (!v) return -1;
  if (v->compte != COMPTE_PERMANENT) ++v->compte;
  return v->compte;
}
// count - 1 when 0 < count < 32000.
void decr_compte(Alo* v);
// count 0 becomes 1.
void marquer_utilise(Alo* v);
// count := 32000; for a list, also every element of it (recursively); the later cells of
// the list keep their counts.
void rendre_permanent(Alo* v);
// The count (0 for nil) / set it.
int compte(const Alo* v);
void fixer_compte(Alo* v, int n);

// Frees the value when its count is 0 (integers and symbols never, interned texts never).
// A list frees its chain of cells while their counts are 0, dereferencing their elements;
// an object frees its properties, dereferencing their values. Result 1, or -1 after a
// failure (a console line "warn: ..." is written). When something was freed (or failed) the
// variable is set to nil; otherwise it keeps its content.
int liberer(Alo*& v);
// liberer inside a guard that swallows any failure; the variable is nil afterwards.
void liberer_protege(Alo*& v);
void liberer_var(Alo*& v);
// nil: 1; else count - 1 when 0 < count < 32000, then liberer.
int dereferencer(Alo*& v);
// dereferencer inside a guard; -1 after a failure.
int dereferencer_protege(Alo*& v);
// Counts the new list, dereferences (guarded) the old content of the variable, stores the
// new list; result the new list.
Alo* affecter_liste(Alo*& variable, Alo* liste);
// Swaps the contents of two variables, counts untouched.
void echanger(Alo*& a, Alo*& b);

template <class T>
requires(std::derived_from<T, Alo> && !std::same_as<T, Alo>) int liberer(T*& v) {
  Alo* a = v;
  int r = liberer(a);
  v = static_cast<T*>(a);
  return r;
}
template <class T>
requires(std::derived_from<T, Alo> && !std::same_as<T, Alo>) void liberer_protege(T*& v) {
  Alo* a = v;
  liberer_protege(a);
  v = nullptr;
}
template <class T>
requires(std::derived_from<T, Alo> && !std::same_as<T, Alo>) void liberer_var(T*& v) {
  Alo* a = v;
  liberer_var(a);
  v = nullptr;
}
template <class T>
requires(std::derived_from<T, Alo> && !std::same_as<T, Alo>) int dereferencer(T*& v) {
  Alo* a = v;
  int r = dereferencer(a);
  v = static_cast<T*>(a);
  return r;
}
template <class T>
requires(std::derived_from<T, Alo> && !std::same_as<T, Alo>) int dereferencer_protege(T*& v) {
  Alo* a = v;
  int r = dereferencer_protege(a);
  v = static_cast<T*>(a);
  return r;
}

// ---------------------------------------------------------------------------------------
// Making and reading atoms

// The interned integer (created if absent).
Entier* IntToEnt(int32_t n);
// An entier: its value; a chaine whose display text is all digits: that number (0 for an
// empty text or a number beyond 32 bits); nil and anything else: 0.
int32_t EntToInt(const Alo* v);
// The text trimmed of blanks, read as a signed integer from its start (optional "-", then
// digits; 0 without digits; beyond 32 bits the nearest 32-bit limit), interned.
Entier* StrToEnt(const std::string& texte);
// The signed integer read from the start of AloToStr of the value (as StrToEnt).
int32_t val_entier_texte(const Alo* v);
// An entier: the interned sum (32-bit, wrapping); any other value returned unchanged.
Alo* plus_entier(Alo* v, int32_t n);
// Interned EntToInt(v) + 1.
Entier* incr_entier(const Alo* v);
// A chaine: interned in unique-strings mode, else new with count 0.
Chaine* StrToChaine(const std::string& texte);
// StrToChaine and StrToSym of a text given as a view: when the value exists already
// nothing is built (the readers look up every text and name they meet this way).
Chaine* chaine_de_vue(std::string_view texte);
Symbole* symbole_de_vue(std::string_view texte);
namespace detail {
// The n bytes (sizeof(Mot) <= n <= 2 * sizeof(Mot)) are equal: compared as the first and
// the last word, which overlap for the shorter lengths.
template <class Mot>
inline bool memes_mots(const char* x, const char* y, size_t n) {
  Mot u, v, w, z;
  std::memcpy(&u, x, sizeof(Mot));
  std::memcpy(&v, y, sizeof(Mot));
  std::memcpy(&w, x + n - sizeof(Mot), sizeof(Mot));
  std::memcpy(&z, y + n - sizeof(Mot), sizeof(Mot));
  return ((u ^ v) | (w ^ z)) == 0;
}
}  // namespace detail

// The two texts hold the same bytes. Short texts are compared a word or two at a time
// without a library call (the readers compare every text they look up).
[[gnu::always_inline]] inline bool memes_octets(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n >= 8 && n <= 16) return detail::memes_mots<uint64_t>(a.data(), b.data(), n);
  if (n >= 4 && n < 8) return detail::memes_mots<uint32_t>(a.data(), b.data(), n);
  if (n < 4) {
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  return std::memcmp(a.data(), b.data(), n) == 0;
}

namespace detail {
inline uint64_t melanger(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}
}  // namespace detail

// The hash under which the interning table files a text (readers that keep memos of their
// own hash a text once for both; inline, as they hash every value they read), eight bytes
// at a time, so that it does not cost a multiplication per byte. The bytes past the last
// whole word are read with loads of fixed size (the last word of the text again, or two
// overlapping halves): built byte by byte on the stack, they would be read back before the
// stores could reach the load.
inline uint64_t hache_texte(std::string_view s) {
  const char* d = s.data();
  const size_t taille = s.size();
  size_t n = taille;
  // The length spread over every bit first: a text's bytes cannot cancel it out.
  uint64_t h = (0x9e3779b97f4a7c15ULL + taille) * 0xff51afd7ed558ccdULL;
  for (; n >= 8; d += 8, n -= 8) {
    uint64_t mot;
    std::memcpy(&mot, d, 8);
    h = (h ^ mot) * 0xff51afd7ed558ccdULL;
    h ^= h >> 29;
  }
  if (n) {
    uint64_t mot;
    if (taille >= 8) {
      std::memcpy(&mot, s.data() + taille - 8, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, d, 4);
      std::memcpy(&b, d + n - 4, 4);
      mot = a | (uint64_t{b} << 32);
    } else {
      mot = static_cast<unsigned char>(d[0]) |
            (uint64_t{static_cast<unsigned char>(d[n / 2])} << 8) |
            (uint64_t{static_cast<unsigned char>(d[n - 1])} << 16);
    }
    h = (h ^ mot) * 0xc4ceb9fe1a85ec53ULL;
  }
  return detail::melanger(h);
}

// chaine_de_vue of each of n texts, in order, into resultats, each text given with its
// hache_texte: the same values, counts and table as n calls, but the table is read for
// several texts at once, so that their memory reads overlap (a reader builds every value
// of an element this way).
void chaines_de_vues(const std::string_view* textes, const uint64_t* haches, size_t n,
                     Chaine** resultats);
// The name of a symbol or the text of a chaine; empty for anything else.
std::string texte_atome(const Alo* v);
// The interned symbol of the final name: the text lower-cased by the code page, each blank
// turned into "_", and "_" for an empty text.
Symbole* StrToSym(const std::string& texte);
// StrToSym(AloToStr(v)).
Symbole* AloToSym(const Alo* v);
// The name of a symbol; anything else fails through verif_symbole with context "SymToStr".
std::string SymToStr(Alo* v);
// A new decimal, count 0.
Decimal* nouveau_decimal(double x);
// The float of a decimal, 0 for anything else.
double DecToReal(const Alo* v);
// vrai or faux / vrai or nil.
Symbole* BoolToAlo(bool b);
Alo* BoolToVrai(bool b);
// False only for the symbol faux; nil and every other value give true.
bool AloToBool(const Alo* v);
// A new wrapper of a foreign object, count 0.
Ovni* ovni(Etranger* e);
// The wrapped object of an ovni; nullptr for nil and any other value.
Etranger* contenu_ovni(const Alo* v);
// The wrapped object as a T (nullptr when v is no wrapper or wraps something else).
template <class T>
T* etranger_de(const Alo* v) {
  return dynamic_cast<T*>(contenu_ovni(v));
}

// Class tests (nil gives false); entier_ou_nil: an entier or nil.
inline bool est_entier(const Alo* v) { return v && v->genre() == Genre::entier; }
inline bool est_decimal(const Alo* v) { return v && v->genre() == Genre::decimal; }
inline bool est_symbole(const Alo* v) { return v && v->genre() == Genre::symbole; }
inline bool est_chaine(const Alo* v) { return v && v->genre() == Genre::chaine; }
inline bool est_ovni(const Alo* v) { return v && v->genre() == Genre::ovni; }
inline bool entier_ou_nil(const Alo* v) { return !v || v->genre() == Genre::entier; }

// The base symbols interned by init_atomes.
Symbole* sym_vrai();
Symbole* sym_faux();
Symbole* sym_nom();
Symbole* sym_classe();
Symbole* sym_cle();
Symbole* sym_sexe();
Symbole* sym_genre();
Symbole* sym_masculin();
Symbole* sym_feminin();
Symbole* sym_neutre();

// ---------------------------------------------------------------------------------------
// Symbols as variables and primitives

// Accepts a symbol and returns it. Otherwise posts an error report to the web service and
// raises context + " is not a symbole " + ("is NIL " for nil, or ": " + printed value),
// then " : " and the printed value.
Symbole* verif_symbole(const std::string& contexte, Alo* v);
// The symbol's value; an objet given in place of a symbol is returned as it is.
Alo* val_symbole(Alo* s);
// Counts the new value, dereferences (guarded) the old one, stores the new; result the new.
Alo* setqq(Alo* s, Alo* valeur);
// value := nil without dereferencing the old value.
void setqq_nil_brute(Alo* s);
// The function cell / set it (counting the new value; the old is not dereferenced).
Alo* fonc_symbole(Alo* s);
Alo* set_fonc(Alo* s, Alo* valeur);

// ---------------------------------------------------------------------------------------
// Errors

// Raises, through erreur, the message + " : " + AloToStr(v) ("cannot display argument"
// when the value cannot be printed).
[[noreturn]] void erreur_alo(const std::string& message, const Alo* v);

// ---------------------------------------------------------------------------------------
// Comparison (either value may be nil)

// The same value (two nils included), or both non-nil of the same class and egal.
bool egal_alo(const Alo* a, const Alo* b);
// The same with egal_souple; values of different classes are never equal.
bool egal_souple_alo(const Alo* a, const Alo* b);
// The same value, or same class and egal_souple; two non-nil values of different classes:
// equality of their printed texts (empty options, no trimming) after lower-casing.
bool egal_texte(const Alo* a, const Alo* b);
// The order of every sort: nil last; a symbol against a text compares as symbols; two
// numbers of different classes compare as floats; other different classes fail.
bool inf(const Alo* a, const Alo* b);
// True when either is nil, or they are loosely equal, or inf(a, b).
bool infeg(const Alo* a, const Alo* b);
// The natural text order: case ignored, digit runs compared as numbers (a run of 10 digits
// or more makes the whole comparison a plain byte comparison).
bool inf_naturel(const std::string& a, const std::string& b);

// ---------------------------------------------------------------------------------------
// Creation counters and the balance report

// The counters of a kind (integers and symbols are never freed).
CompteurGenre compteur(Genre g);
// Integers made outside the table (after a failed interning).
int64_t entiers_hors_table();
// Every created and freed counter to 0.
void raz_compteurs();
// Writes the balance report to the console and the run log: "type : crees-liberes=reste",
// then one line per kind (label right-aligned to 10) "label, created-freed=rest".
void bilan_objets();

// ---------------------------------------------------------------------------------------
// Interning tables (for measurement and tests): their size and chain lengths. The table of
// texts keeps its entries in its slots: its "heads" are the slots, its chains the runs of
// filled slots, and the lengths the slots read to find a text present.

enum class TableAtomes { chaines, entiers, symboles };
struct StatistiquesTable {
  size_t tetes = 0;             // number of chain heads
  size_t entrees = 0;           // values in the table
  size_t chaines_occupees = 0;  // non-empty chains
  size_t plus_longue = 0;       // longest chain
  double moyenne = 0;           // mean length of the non-empty chains
};
StatistiquesTable statistiques_table(TableAtomes t);

}  // namespace valdore
