// The values of the program's object language: the base class Alo, the atom classes,
// holder counts, the interning tables of integers, symbols and texts, conversions,
// comparisons and the per-kind creation counters.
//
// nil is the null pointer; it is also the empty list. Every other value is an Alo.
// Lists and objects are declared in lists.h and objects.h, dates, times of day and
// chronos in dates.h.
#pragma once

#include <cstdint>
#include <string>

namespace valdore {

// Kind of a value, one per concrete class (used for class tests, counters and messages).
enum class Genre : uint8_t {
  alo, ovni, chaine, entier, decimal, symbole, date, moment, chrono, liste, objet, propriete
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

  virtual Genre genre() const { return Genre::alo; }
  // The printed text under an options text (option letters: see the printer).
  virtual std::string en_texte(const std::string& options) const;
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
  Chaine* suivant = nullptr;  // next text of the same interning chain
  explicit Chaine(std::string t);
  ~Chaine() override;
  Genre genre() const override { return Genre::chaine; }
  std::string en_texte(const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  bool inferieur(const Alo* autre) const override;
};

class Entier final : public Alo {
 public:
  int32_t valeur;
  Entier* suivant = nullptr;  // next integer of the same interning chain
  explicit Entier(int32_t v);
  Genre genre() const override { return Genre::entier; }
  std::string en_texte(const std::string& options) const override;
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
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  bool inferieur(const Alo* autre) const override;
};

class Symbole final : public Alo {
 public:
  std::string nom;             // lower case, blanks turned into "_"
  Alo* valeur = nullptr;       // counted
  Symbole* suivant = nullptr;  // next symbol of the same interning chain
  Alo* fonction = nullptr;     // function cell, counted
  explicit Symbole(std::string n);
  Genre genre() const override { return Genre::symbole; }
  std::string en_texte(const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override;
  bool inferieur(const Alo* autre) const override;
};

// Creation and freed counters per kind. Every constructor calls compter_cree for its kind
// (an interned value only when it is created, not found); every free calls compter_libere.
void compter_cree(Genre g);
void compter_libere(Genre g);

// "<count>" when the options contain "N", else empty. Starts the printed text of every
// class except symbols and properties.
std::string prefixe_compte(const std::string& options, int16_t compte);

// Printed text with empty options, trimmed while the Latin alphabet setting is on; nil "()".
std::string AloToStr(const Alo* v);
std::string AloToStrOpt(const std::string& options, const Alo* v);

}  // namespace valdore
