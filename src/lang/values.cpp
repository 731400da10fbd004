#include "lang/values.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_diagnostics.h"
#include "lang/value_pool.h"
#include "platform/os.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace valdore {

// ---------------------------------------------------------------------------------------
// Kinds and counters

const char* nom_genre(Genre g) {
  switch (g) {
    case Genre::alo:
      return "Alo";
    case Genre::ovni:
      return "ovni";
    case Genre::chaine:
      return "chaine";
    case Genre::entier:
      return "entier";
    case Genre::decimal:
      return "decimal";
    case Genre::symbole:
      return "symbole";
    case Genre::date:
      return "date";
    case Genre::moment:
      return "moment";
    case Genre::chrono:
      return "Tchrono";
    case Genre::liste:
      return "liste";
    case Genre::objet:
      return "objet";
    case Genre::propriete:
      return "propriete";
  }
  return "Alo";
}

namespace {

int64_t nb_entiers_hors_table = 0;

// Constants set by init_atomes.
int nb_decimales = 2;
double echelle_decimaux = 100.0;

bool mode_chaines_uniques = true;
bool mode_recuperation = true;

}  // namespace

namespace detail {
CompteurGenre compteurs[NB_GENRES] = {};
}  // namespace detail

CompteurGenre compteur(Genre g) { return detail::compteurs[static_cast<size_t>(g)]; }
int64_t entiers_hors_table() { return nb_entiers_hors_table; }

void raz_compteurs() {
  for (CompteurGenre& c : detail::compteurs) c = CompteurGenre{};
  nb_entiers_hors_table = 0;
}

void bilan_objets() {
  struct Ligne {
    const char* libelle;
    Genre genre;
  };
  static const Ligne lignes[] = {
      {"   entiers", Genre::entier},  {"  decimaux", Genre::decimal},
      {"   chaines", Genre::chaine},  {"    listes", Genre::liste},
      {"    objets", Genre::objet},   {"proprietes", Genre::propriete},
      {"  symboles", Genre::symbole}, {"     dates", Genre::date},
      {"   moments", Genre::moment},  {"    chrono", Genre::chrono},
      {"      ovni", Genre::ovni},
  };
  console("type : crees-liberes=reste");
  for (const Ligne& l : lignes) {
    CompteurGenre c = compteur(l.genre);
    console(std::string(l.libelle) + ", " + std::to_string(c.crees) + "-" +
            std::to_string(c.liberes) + "=" + std::to_string(c.crees - c.liberes));
  }
  if (nb_entiers_hors_table > 0) {
    std::string n = std::to_string(nb_entiers_hors_table);
    console("      entiers_hors_table, " + n + "-0=" + n);
  }
}

// ---------------------------------------------------------------------------------------
// Interning tables of integers and symbols: chains linked through the values' own `suivant`
// field, a head array that doubles when the entries outnumber the heads, so that chains stay
// short however many names a competition holds. A new entry goes to the head of its chain.

namespace {

uint64_t hache(const Symbole* s) { return hache_texte(s->nom); }
uint64_t hache(const Entier* e) { return detail::melanger(static_cast<uint32_t>(e->valeur)); }

template <class T>
struct TableInterne {
  std::vector<T*> tetes = std::vector<T*>(1024, nullptr);
  size_t entrees = 0;

  size_t indice(uint64_t h) const { return static_cast<size_t>(h & (tetes.size() - 1)); }

  void inserer(T* v, uint64_t h) {
    if (entrees >= tetes.size()) agrandir();
    size_t i = indice(h);
    v->suivant = tetes[i];
    tetes[i] = v;
    ++entrees;
  }

  void agrandir() {
    std::vector<T*> nouvelles;
    try {
      nouvelles.assign(tetes.size() * 2, nullptr);
    } catch (const std::bad_alloc&) {
      return;  // longer chains, still correct
    }
    size_t masque = nouvelles.size() - 1;
    for (T* tete : tetes) {
      while (tete) {
        T* suivant = tete->suivant;
        size_t i = static_cast<size_t>(hache(tete) & masque);
        tete->suivant = nouvelles[i];
        nouvelles[i] = tete;
        tete = suivant;
      }
    }
    tetes.swap(nouvelles);
  }

  StatistiquesTable statistiques() const {
    StatistiquesTable s;
    s.tetes = tetes.size();
    s.entrees = entrees;
    for (T* t : tetes) {
      size_t n = 0;
      for (; t; t = t->suivant) ++n;
      if (n) ++s.chaines_occupees;
      if (n > s.plus_longue) s.plus_longue = n;
    }
    s.moyenne = s.chaines_occupees ? static_cast<double>(s.entrees) / s.chaines_occupees : 0;
    return s;
  }
};

// The allocator of the table of texts: a table of two megabytes or more lies in large pages
// (see prendre_grandes_pages). A reader looks up a few texts an element, each at a random
// place of the table: in small pages, each lookup also missed the processor's address
// translations, which cost a reader about a tenth of its time.
template <class T>
struct AllocateurGrandesPages {
  using value_type = T;
  AllocateurGrandesPages() = default;
  template <class U>
  AllocateurGrandesPages(const AllocateurGrandesPages<U>&) {}
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    if (n * sizeof(T) < GRANDE_PAGE) return std::allocator<T>().allocate(n);
    void* p = prendre_grandes_pages(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    if (n * sizeof(T) < GRANDE_PAGE) return std::allocator<T>().deallocate(p, n);
    rendre_grandes_pages(p, n * sizeof(T));
  }
  friend bool operator==(const AllocateurGrandesPages&, const AllocateurGrandesPages&) {
    return true;
  }
};

// The interned texts: open addressing, each slot holding the text's whole hash beside its
// value, so that a lookup reads one slot (rarely the next) and the value only when the hashes
// agree, almost always the text sought; a reader looks up every value it reads. Texts are
// never taken out of the table; it doubles at half full (60,000 texts take two megabytes).
struct CaseTexte {
  uint64_t hache = 0;
  Chaine* chaine = nullptr;  // nullptr: an empty slot
};

class TableTextes {
 public:
  size_t indice(uint64_t h) const { return static_cast<size_t>(h) & (cases_.size() - 1); }
  const CaseTexte* case_de(uint64_t h) const { return &cases_[indice(h)]; }

  // The interned text, or nullptr with `libre` the slot where it would go.
  Chaine* chercher(std::string_view texte, uint64_t h, size_t& libre) const {
    const size_t masque = cases_.size() - 1;
    for (size_t i = static_cast<size_t>(h) & masque;; i = (i + 1) & masque) {
      const CaseTexte& c = cases_[i];
      if (!c.chaine) {
        libre = i;
        return nullptr;
      }
      if (c.hache == h && memes_octets(c.chaine->texte, texte)) return c.chaine;
    }
  }

  // A new text of hash h (absent from the table), `libre` given by chercher.
  void inserer(Chaine* v, uint64_t h, size_t libre) {
    if ((entrees_ + 1) * 2 > cases_.size()) {
      // Past half full the table doubles; when it cannot, it goes on filling while a slot
      // stays empty to end every search.
      if (agrandir()) {
        chercher(v->texte, h, libre);
      } else if (entrees_ + 2 > cases_.size()) {
        throw std::bad_alloc();
      }
    }
    cases_[libre] = CaseTexte{h, v};
    ++entrees_;
  }

  StatistiquesTable statistiques() const {
    StatistiquesTable s;
    s.tetes = cases_.size();
    s.entrees = entrees_;
    size_t lus = 0;
    for (size_t i = 0; i < cases_.size(); ++i) {
      const CaseTexte& c = cases_[i];
      if (!c.chaine) continue;
      if (!cases_[(i + cases_.size() - 1) & (cases_.size() - 1)].chaine) ++s.chaines_occupees;
      // The slots read to find this text: from its hash's slot to its own.
      const size_t n = ((i - indice(c.hache)) & (cases_.size() - 1)) + 1;
      lus += n;
      if (n > s.plus_longue) s.plus_longue = n;
    }
    s.moyenne = s.entrees ? static_cast<double>(lus) / static_cast<double>(s.entrees) : 0;
    return s;
  }

 private:
  bool agrandir() {
    std::vector<CaseTexte, AllocateurGrandesPages<CaseTexte>> nouvelles;
    try {
      nouvelles.resize(cases_.size() * 2);
    } catch (const std::bad_alloc&) {
      return false;
    }
    const size_t masque = nouvelles.size() - 1;
    for (const CaseTexte& c : cases_) {
      if (!c.chaine) continue;
      size_t i = static_cast<size_t>(c.hache) & masque;
      while (nouvelles[i].chaine) i = (i + 1) & masque;
      nouvelles[i] = c;
    }
    cases_.swap(nouvelles);
    return true;
  }

  std::vector<CaseTexte, AllocateurGrandesPages<CaseTexte>> cases_ =
      std::vector<CaseTexte, AllocateurGrandesPages<CaseTexte>>(2048);
  size_t entrees_ = 0;
};

// Never destroyed: interned values live until the program ends and stay reachable.
TableTextes& table_chaines() {
  static auto* t = new TableTextes();
  return *t;
}
TableInterne<Entier>& table_entiers() {
  static auto* t = new TableInterne<Entier>();
  return *t;
}
TableInterne<Symbole>& table_symboles() {
  static auto* t = new TableInterne<Symbole>();
  return *t;
}

Chaine* chercher_chaine(std::string_view texte, uint64_t h) {
  size_t libre;
  return table_chaines().chercher(texte, h, libre);
}

// Whether this text is the interned one of its table.
bool est_internee(const Chaine* c) { return chercher_chaine(c->texte, hache_texte(c->texte)) == c; }

// The interned integers from 0 to this bound, found without a lookup.
constexpr int32_t PETITS_ENTIERS = 4096;
Entier* petits_entiers[PETITS_ENTIERS] = {};

}  // namespace

StatistiquesTable statistiques_table(TableAtomes t) {
  switch (t) {
    case TableAtomes::chaines:
      return table_chaines().statistiques();
    case TableAtomes::entiers:
      return table_entiers().statistiques();
    case TableAtomes::symboles:
      return table_symboles().statistiques();
  }
  return {};
}

// ---------------------------------------------------------------------------------------
// Start-up and modes

void init_atomes() {
  nb_decimales = 2;
  echelle_decimaux = 100.0;
  for (const char* n :
       {"vrai", "faux", "nom", "classe", "cle", "sexe", "genre", "masculin", "feminin", "neutre"})
    StrToSym(n);
  for (int32_t i : {0, 1, 2, 3, 4, 5, 6, -1, -2, -3}) IntToEnt(i);
}

bool chaines_uniques() { return mode_chaines_uniques; }
void fixer_chaines_uniques(bool actif) { mode_chaines_uniques = actif; }
bool basculer_chaines_uniques() {
  mode_chaines_uniques = !mode_chaines_uniques;
  return mode_chaines_uniques;
}

bool recuperation_memoire() { return mode_recuperation; }
void fixer_recuperation_memoire(bool actif) { mode_recuperation = actif; }

Symbole* sym_vrai() {
  static Symbole* s = StrToSym("vrai");
  return s;
}
Symbole* sym_faux() {
  static Symbole* s = StrToSym("faux");
  return s;
}
Symbole* sym_nom() {
  static Symbole* s = StrToSym("nom");
  return s;
}
Symbole* sym_classe() {
  static Symbole* s = StrToSym("classe");
  return s;
}
Symbole* sym_cle() {
  static Symbole* s = StrToSym("cle");
  return s;
}
Symbole* sym_sexe() {
  static Symbole* s = StrToSym("sexe");
  return s;
}
Symbole* sym_genre() {
  static Symbole* s = StrToSym("genre");
  return s;
}
Symbole* sym_masculin() {
  static Symbole* s = StrToSym("masculin");
  return s;
}
Symbole* sym_feminin() {
  static Symbole* s = StrToSym("feminin");
  return s;
}
Symbole* sym_neutre() {
  static Symbole* s = StrToSym("neutre");
  return s;
}

// ---------------------------------------------------------------------------------------
// Text order helpers

namespace {

// A character as the text order sees it: lower-cased, and without its accent when asked.
// The two foldings are fixed: tabled once, since every comparison of texts asks them.
struct TablesPliage {
  std::array<unsigned char, 256> casse{}, accents{};
  // Whether, below 128, only the digits fold to a digit (without accents).
  bool chiffres_ascii = true;
  TablesPliage() {
    for (int i = 0; i < 256; ++i) {
      const char m = minuscule_car(static_cast<char>(i));
      casse[static_cast<size_t>(i)] = static_cast<unsigned char>(m);
      accents[static_cast<size_t>(i)] = static_cast<unsigned char>(sans_accent_car(m));
      const unsigned char p = accents[static_cast<size_t>(i)];
      if (i < 128 && (p >= '0' && p <= '9') != (i >= '0' && i <= '9')) chiffres_ascii = false;
    }
  }
};
const TablesPliage& tables_pliage() {
  static const TablesPliage t;
  return t;
}

inline unsigned char plier(char c, bool accents) {
  const auto i = static_cast<unsigned char>(c);
  return accents ? tables_pliage().accents[i] : tables_pliage().casse[i];
}

inline bool chiffre(unsigned char c) { return c >= '0' && c <= '9'; }

bool egal_plie(std::string_view a, std::string_view b, bool accents) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (plier(a[i], accents) != plier(b[i], accents)) return false;
  return true;
}

bool inf_octets(std::string_view a, std::string_view b, bool accents) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = plier(a[i], accents), cb = plier(b[i], accents);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

// The natural order on the folded texts, without building them.
bool inf_naturel_plie(std::string_view a, std::string_view b, bool accents) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = plier(a[i], accents), cb = plier(b[j], accents);
    if (chiffre(ca) && chiffre(cb)) {
      size_t fa = i, fb = j;
      while (fa < a.size() && chiffre(static_cast<unsigned char>(a[fa]))) ++fa;
      while (fb < b.size() && chiffre(static_cast<unsigned char>(b[fb]))) ++fb;
      size_t la = fa - i, lb = fb - j;
      if (la >= 10 || lb >= 10) return inf_octets(a, b, accents);
      int64_t va = 0, vb = 0;
      for (size_t k = i; k < fa; ++k) va = va * 10 + (a[k] - '0');
      for (size_t k = j; k < fb; ++k) vb = vb * 10 + (b[k] - '0');
      if (va != vb) return va < vb;
      if (la != lb) return la < lb;
      i = fa;
      j = fb;
      continue;
    }
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  return i >= a.size() && j < b.size();
}

// Scaled integer form of a decimal for loose comparisons (halves to even).
inline double echelonner(double x) { return std::nearbyint(x * echelle_decimaux); }

// Decimal text: shortest general form with up to 15 significant digits, "." as separator,
// then exactly nb_decimales digits after the point, cut (not rounded) or padded.
std::string texte_decimal(double x) {
  if (!std::isfinite(x)) return "0." + std::string(nb_decimales, '0');
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
  std::string s(buf, res.ptr);
  size_t e = s.find('e');
  if (e != std::string::npos) {
    // Write the same digits without an exponent, so that the text reads back as a decimal.
    bool negatif = s[0] == '-';
    std::string mantisse = s.substr(negatif ? 1 : 0, e - (negatif ? 1 : 0));
    int exposant = std::atoi(s.c_str() + e + 1);
    std::string chiffres;
    for (char c : mantisse)
      if (c != '.') chiffres += c;
    // value = 0.chiffres * 10^(exposant + 1)
    int point = exposant + 1;
    std::string r;
    if (point <= 0) {
      r = "0." + std::string(static_cast<size_t>(-point), '0') + chiffres;
    } else if (static_cast<size_t>(point) >= chiffres.size()) {
      r = chiffres + std::string(static_cast<size_t>(point) - chiffres.size(), '0') + ".";
    } else {
      r = chiffres.substr(0, static_cast<size_t>(point)) + "." +
          chiffres.substr(static_cast<size_t>(point));
    }
    s = (negatif ? "-" : "") + r;
  }
  for (char& c : s)
    if (c == ',') c = '.';
  size_t p = s.find('.');
  if (p == std::string::npos) {
    s += '.';
    p = s.size() - 1;
  }
  size_t apres = s.size() - p - 1;
  size_t voulu = static_cast<size_t>(nb_decimales);
  if (apres > voulu)
    s.resize(p + 1 + voulu);
  else
    s.append(voulu - apres, '0');
  if (voulu == 0) s.pop_back();
  return s;
}

std::string trim_blancs(const std::string& t) {
  size_t d = t.find_first_not_of(' ');
  if (d == std::string::npos) return std::string();
  size_t f = t.find_last_not_of(' ');
  return t.substr(d, f - d + 1);
}

// Signed integer at the start of a text: blanks skipped, optional "-", a digit run; 0
// without digits; beyond 32 bits the nearest limit.
int32_t lire_entier_debut(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negatif = false;
  if (i < t.size() && t[i] == '-') {
    negatif = true;
    ++i;
  }
  int64_t v = 0;
  bool deborde = false;
  for (; i < t.size() && chiffre(static_cast<unsigned char>(t[i])); ++i) {
    if (!deborde) {
      v = v * 10 + (t[i] - '0');
      if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) deborde = true;
    }
  }
  if (negatif) v = -v;
  if (deborde || v > std::numeric_limits<int32_t>::max())
    return negatif ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t somme_32(int64_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a + b)));
}

}  // namespace

bool inf_naturel(const std::string& a, const std::string& b) {
  return inf_naturel_plie(a, b, false);
}

// ---------------------------------------------------------------------------------------
// Value classes

std::string prefixe_compte(const std::string& options, int16_t compte) {
  if (options.find('N') == std::string::npos) return std::string();
  return "<" + std::to_string(compte) + ">";
}

void ajouter_prefixe_compte(std::string& sortie, const std::string& options, int16_t compte) {
  if (options.find('N') == std::string::npos) return;
  sortie += '<';
  sortie += std::to_string(compte);
  sortie += '>';
}

void* Alo::operator new(std::size_t taille) { return pool_valeurs::allouer(taille); }
void Alo::operator delete(void* p, std::size_t taille) noexcept { pool_valeurs::rendre(p, taille); }

std::string Alo::en_texte(const std::string& options) const {
  return prefixe_compte(options, compte);
}

Ovni::Ovni(Etranger* e) : contenu(e) { compter_cree(Genre::ovni); }
Ovni::~Ovni() { compter_libere(Genre::ovni); }
std::string Ovni::en_texte(const std::string& options) const {
  if (options.find('R') != std::string::npos) return "()";
  return prefixe_compte(options, compte) + "ovni";
}

Chaine::Chaine(std::string t) : texte(std::move(t)) { compter_cree(Genre::chaine); }
Chaine::~Chaine() { compter_libere(Genre::chaine); }

std::string Chaine::en_texte(const std::string& options) const {
  std::string r;
  ajouter_texte(r, options);
  return r;
}

void Chaine::ajouter_texte(std::string& r, const std::string& options) const {
  ajouter_prefixe_compte(r, options, compte);
  if (options.find('R') == std::string::npos) {
    r += texte;
    return;
  }
  r += '"';
  // The runs of characters that need no escape go in whole.
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    const bool special = c == '"' || c == '`' || c == '{' || c == '[' || c == '\\' || c == ']' ||
                         c == '}' || static_cast<unsigned char>(c) < 32;
    if (!special) continue;
    r.append(texte, debut, i - debut);
    debut = i + 1;
    switch (c) {
      case '"':
        r += "``";
        break;
      case '`': {
        // A grave accent beside another one or beside a double quote (itself written as two
        // graves) would read back as a quote: such a grave is escaped.
        const bool voisin = (i > 0 && (texte[i - 1] == '`' || texte[i - 1] == '"')) ||
                            (i + 1 < texte.size() && (texte[i + 1] == '`' || texte[i + 1] == '"'));
        if (voisin) r += '\\';
        r += c;
        break;
      }
      case '{':
      case '[':
      case '\\':
      case ']':
      case '}':
        r += '\\';
        r += c;
        break;
      default:
        // A control character would end the line of a stored file: write it as a blank,
        // which is what reading turns it into anyway.
        r += ' ';
    }
  }
  r.append(texte, debut, std::string::npos);
  r += '"';
}

bool Chaine::egal(const Alo* autre) const {
  return texte == static_cast<const Chaine*>(autre)->texte;
}
bool Chaine::egal_souple(const Alo* autre) const {
  return egal_plie(texte, static_cast<const Chaine*>(autre)->texte, false);
}
namespace {

// The natural order of two texts where a digit faces a digit before their first folded
// difference. Out of line: the loop of Chaine::inferieur stays small.
[[gnu::noinline]] bool inf_chiffres(const std::string& a, const std::string& b) {
  if (!egal_plie(a, b, true)) return inf_naturel_plie(a, b, true);
  return inf_naturel_plie(a, b, false);
}

}  // namespace

bool Chaine::inferieur(const Alo* autre) const {
  const std::string& b = static_cast<const Chaine*>(autre)->texte;
  if (!alphabet_latin()) return inf_naturel_plie(texte, b, false);
  // One pass in place of the equality test and the natural order: up to the first folded
  // difference, without a digit facing a digit before it, the two give that difference's
  // order (or the shorter text first); texts equal once folded go on to the case order.
  const std::string& a = texte;
  const size_t n = std::min(a.size(), b.size());
  // Held once: sorts compare texts here at every step.
  static const TablesPliage& tables = tables_pliage();
  const auto& plies = tables.accents;
  size_t k = 0;
  // Eight equal bytes at a time while none is a digit or above 127 (the only bytes that may
  // fold to a digit): equal once folded, with no digit facing a digit. The texts that a sort
  // compares late share long beginnings.
  if (tables.chiffres_ascii)
    for (; k + 8 <= n; k += 8) {
      uint64_t x, y;
      std::memcpy(&x, a.data() + k, 8);
      std::memcpy(&y, b.data() + k, 8);
      if (x != y) break;
      constexpr uint64_t un = 0x0101010101010101ull, haut = 0x8080808080808080ull;
      if (x & haut) break;
      // With no byte above 127, a byte's high bit after adding 0x50 tells >= '0', after
      // adding 0x46 tells >= ':' (no carry passes between bytes).
      if (((x + 0x50 * un) & ~(x + 0x46 * un)) & haut) break;
    }
  for (; k < n; ++k) {
    const unsigned char ca = plies[static_cast<unsigned char>(a[k])],
                        cb = plies[static_cast<unsigned char>(b[k])];
    if (chiffre(ca) && chiffre(cb)) return inf_chiffres(a, b);
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return inf_naturel_plie(a, b, false);
}

TextePlie plier_texte(const std::string& texte) {
  TextePlie p;
  p.texte = &texte;
  p.casse.resize(texte.size());
  p.accents.resize(texte.size());
  bool chiffres = false;
  for (size_t i = 0; i < texte.size(); ++i) {
    p.casse[i] = static_cast<char>(plier(texte[i], false));
    p.accents[i] = static_cast<char>(plier(texte[i], true));
    chiffres = chiffres || chiffre(static_cast<unsigned char>(texte[i])) ||
               chiffre(static_cast<unsigned char>(p.casse[i])) ||
               chiffre(static_cast<unsigned char>(p.accents[i]));
  }
  p.simple = !chiffres;
  auto tete = [](const std::string& t) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
      v = (v << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
    return v;
  };
  p.tete_casse = tete(p.casse);
  p.tete_accents = tete(p.accents);
  return p;
}

bool egal_souple_plie(const TextePlie& a, const TextePlie& b) {
  return a.tete_casse == b.tete_casse && a.casse == b.casse;
}

bool inferieur_plie(const TextePlie& a, const TextePlie& b, bool latin) {
  if (a.simple && b.simple) {
    if (latin && a.tete_accents != b.tete_accents) return a.tete_accents < b.tete_accents;
    if (!latin && a.tete_casse != b.tete_casse) return a.tete_casse < b.tete_casse;
  }
  const int sans_accents = latin ? a.accents.compare(b.accents) : 0;
  // Without digits the natural order is the byte order of the folded texts.
  if (a.simple && b.simple) return sans_accents != 0 ? sans_accents < 0 : a.casse < b.casse;
  return inf_naturel_plie(*a.texte, *b.texte, sans_accents != 0);
}

Entier::Entier(int32_t v) : valeur(v) { compter_cree(Genre::entier); }
std::string Entier::en_texte(const std::string& options) const {
  return prefixe_compte(options, compte) + std::to_string(valeur);
}
void Entier::ajouter_texte(std::string& r, const std::string& options) const {
  ajouter_prefixe_compte(r, options, compte);
  char chiffres[16];
  const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, valeur).ptr;
  r.append(chiffres, fin);
}
bool Entier::egal(const Alo* autre) const {
  return valeur == static_cast<const Entier*>(autre)->valeur;
}
bool Entier::egal_souple(const Alo* autre) const { return egal(autre); }
bool Entier::inferieur(const Alo* autre) const {
  return valeur < static_cast<const Entier*>(autre)->valeur;
}

Decimal::Decimal(double v) : valeur(v) { compter_cree(Genre::decimal); }
Decimal::~Decimal() { compter_libere(Genre::decimal); }
std::string Decimal::en_texte(const std::string& options) const {
  return prefixe_compte(options, compte) + texte_decimal(valeur);
}
void Decimal::ajouter_texte(std::string& r, const std::string& options) const {
  ajouter_prefixe_compte(r, options, compte);
  r += texte_decimal(valeur);
}
bool Decimal::egal(const Alo* autre) const {
  return valeur == static_cast<const Decimal*>(autre)->valeur;
}
bool Decimal::egal_souple(const Alo* autre) const {
  return echelonner(valeur) == echelonner(static_cast<const Decimal*>(autre)->valeur);
}
bool Decimal::inferieur(const Alo* autre) const {
  return echelonner(valeur) < echelonner(static_cast<const Decimal*>(autre)->valeur);
}

Symbole::Symbole(std::string n) : nom(std::move(n)) { compter_cree(Genre::symbole); }
std::string Symbole::en_texte(const std::string&) const { return nom; }
void Symbole::ajouter_texte(std::string& r, const std::string&) const { r += nom; }
bool Symbole::egal(const Alo* autre) const { return autre == this; }
bool Symbole::egal_souple(const Alo* autre) const { return autre == this; }
bool Symbole::inferieur(const Alo* autre) const {
  return inf_naturel(nom, static_cast<const Symbole*>(autre)->nom);
}

std::string AloToStrOpt(const std::string& options, const Alo* v) {
  if (!v) return "()";
  std::string t = v->en_texte(options);
  return alphabet_latin() ? trim_blancs(t) : t;
}

std::string AloToStr(const Alo* v) {
  // A string's own text (the commonest call) without the options' general path and its
  // copies: with no options, the printing is the text itself.
  if (v && v->genre() == Genre::chaine) {
    const std::string& t = static_cast<const Chaine*>(v)->texte;
    return alphabet_latin() ? trim_blancs(t) : t;
  }
  return AloToStrOpt(std::string(), v);
}

// ---------------------------------------------------------------------------------------
// Holder counts and freeing

void decr_compte(Alo* v) {
  if (v && v->compte > 0 && v->compte < COMPTE_PERMANENT) --v->compte;
}

void marquer_utilise(Alo* v) {
  if (v && v->compte == 0) v->compte = 1;
}

void rendre_permanent(Alo* v) {
  if (!v) return;
  v->compte = COMPTE_PERMANENT;
  if (v->genre() == Genre::liste)
    for (Liste* c = static_cast<Liste*>(v); c; c = c->suivant) rendre_permanent(c->element);
}

int compte(const Alo* v) { return v ? v->compte : 0; }
void fixer_compte(Alo* v, int n) {
  if (v) v->compte = static_cast<int16_t>(n);
}

namespace {

// The chain of cells from c, while their counts are 0: each element dereferenced, each cell
// freed, and the hold of a freed cell on a surviving next cell given back.
void liberer_chaine_cellules(Liste* c) {
  while (c && c->compte == 0) {
    Liste* suivant = c->suivant;
    Alo* element = c->element;
    c->element = nullptr;
    c->suivant = nullptr;
    // The next cell and its element are asked for while this element is freed.
    if (suivant) __builtin_prefetch(suivant, 1);
    dereferencer(element);
    delete c;
    if (suivant && suivant->compte > 0) decr_compte(suivant);
    c = suivant;
  }
}

void liberer_propriete(Propriete* p) {
  Alo* v = p->valeur;
  p->valeur = nullptr;
  dereferencer(v);
  delete p;
}

constexpr size_t LIGNES_AVANT = 10;

void liberer_objet(Objet* o) {
  Propriete* p = o->premiere;
  o->premiere = nullptr;
  // The values of the properties lie all over the heap and each is read for its count:
  // asking for them all first lets those memory reads overlap instead of waiting for one
  // after the other (interned values are known by their address and never read). The
  // properties of a reader's objects lie one after the other in memory, and its lists hold
  // the objects latest first, so that the object freed next has its properties just below
  // this one's: those lines are asked for while this object is freed.
  if (p)
    for (size_t k = 1; k <= LIGNES_AVANT; ++k)
      __builtin_prefetch(reinterpret_cast<const char*>(p) - 64 * k, 1);
  for (Propriete* q = p; q; q = q->suivant)
    if (!pool_valeurs::est_permanent(q->valeur)) __builtin_prefetch(q->valeur, 1);
  while (p) {
    Propriete* suivante = p->suivant;
    p->suivant = nullptr;
    liberer_propriete(p);
    p = suivante;
  }
  delete o;
}

}  // namespace

int liberer(Alo*& v) {
  if (!v || pool_valeurs::est_permanent(v) || v->compte != 0 || !mode_recuperation) return 1;
  Genre g = v->genre();
  if (g == Genre::entier || g == Genre::symbole) return 1;
  if (g == Genre::chaine && est_internee(static_cast<Chaine*>(v))) return 1;
  int r = 1;
  switch (g) {
    case Genre::liste:
      try {
        liberer_chaine_cellules(static_cast<Liste*>(v));
      } catch (...) {
        console("warn: libererListe");
        r = -1;
      }
      break;
    case Genre::propriete:
      try {
        liberer_propriete(static_cast<Propriete*>(v));
      } catch (...) {
        console("warn: libererPropriete");
        r = -1;
      }
      break;
    case Genre::objet:
      try {
        liberer_objet(static_cast<Objet*>(v));
      } catch (...) {
        console("warn: libererObjet");
        r = -1;
      }
      break;
    case Genre::decimal:
    case Genre::chaine:
    case Genre::date:
    case Genre::moment:
    case Genre::chrono:
    case Genre::ovni:
      delete v;
      break;
    default:
      console("warn: liberer (element)");
      r = -1;
  }
  v = nullptr;
  return r;
}

void liberer_protege(Alo*& v) {
  try {
    liberer(v);
  } catch (...) {
    noter_exception_avalee("liberer_protege: freeing a value");
  }
  v = nullptr;
}

void liberer_var(Alo*& v) { liberer_protege(v); }

int dereferencer(Alo*& v) {
  // A permanent value's count never changes and it is never freed.
  if (!v || pool_valeurs::est_permanent(v)) return 1;
  decr_compte(v);
  return liberer(v);
}

int dereferencer_protege(Alo*& v) {
  try {
    return dereferencer(v);
  } catch (...) {
    return -1;
  }
}

Alo* affecter_liste(Alo*& variable, Alo* liste) {
  incr_compte(liste);
  Alo* ancien = variable;
  dereferencer_protege(ancien);
  variable = liste;
  return liste;
}

void echanger(Alo*& a, Alo*& b) { std::swap(a, b); }

// ---------------------------------------------------------------------------------------
// Atoms

Entier* IntToEnt(int32_t n) {
  const bool petit = n >= 0 && n < PETITS_ENTIERS;
  if (petit && petits_entiers[n]) return petits_entiers[n];
  auto& t = table_entiers();
  uint64_t h = detail::melanger(static_cast<uint32_t>(n));
  for (Entier* e = t.tetes[t.indice(h)]; e; e = e->suivant)
    if (e->valeur == n) return petit ? petits_entiers[n] = e : e;
  Entier* e = nullptr;
  try {
    e = ::new (pool_valeurs::allouer_permanent(sizeof(Entier))) Entier(n);
  } catch (const std::bad_alloc&) {
    console("Erreur IntToEnt, utilisation de nouvel_entier_hors_table");
    e = new Entier(n);
    e->compte = COMPTE_PERMANENT;
    ++nb_entiers_hors_table;
    return e;
  }
  e->compte = COMPTE_PERMANENT;
  t.inserer(e, h);
  if (petit) petits_entiers[n] = e;
  return e;
}

int32_t EntToInt(const Alo* v) {
  if (!v) return 0;
  if (v->genre() == Genre::entier) return static_cast<const Entier*>(v)->valeur;
  if (v->genre() == Genre::chaine) {
    std::string t = AloToStr(v);
    int64_t n = 0;
    for (char c : t) {
      if (!chiffre(static_cast<unsigned char>(c))) return 0;
      n = n * 10 + (c - '0');
      if (n > std::numeric_limits<int32_t>::max()) return 0;
    }
    return static_cast<int32_t>(n);
  }
  return 0;
}

Entier* StrToEnt(const std::string& texte) { return IntToEnt(lire_entier_debut(texte)); }

int32_t val_entier_texte(const Alo* v) { return lire_entier_debut(AloToStr(v)); }

Alo* plus_entier(Alo* v, int32_t n) {
  if (!est_entier(v)) return v;
  return IntToEnt(somme_32(static_cast<Entier*>(v)->valeur, n));
}

Entier* incr_entier(const Alo* v) { return IntToEnt(somme_32(EntToInt(v), 1)); }

Chaine* StrToChaine(const std::string& texte) { return chaine_de_vue(texte); }

namespace {
// The interned chaine of a text of hash h, added when absent.
Chaine* interner_chaine(std::string_view texte, uint64_t h) {
  auto& t = table_chaines();
  size_t libre;
  if (Chaine* c = t.chercher(texte, h, libre)) return c;
  // Interned texts are never freed: they lie among the permanent values.
  Chaine* c = ::new (pool_valeurs::allouer_permanent(sizeof(Chaine))) Chaine(std::string(texte));
  c->compte = COMPTE_PERMANENT;
  t.inserer(c, h, libre);
  return c;
}
}  // namespace

Chaine* chaine_de_vue(std::string_view texte) {
  if (!mode_chaines_uniques) return new Chaine(std::string(texte));
  return interner_chaine(texte, hache_texte(texte));
}

void chaines_de_vues(const std::string_view* textes, const uint64_t* haches, size_t n,
                     Chaine** resultats) {
  if (!mode_chaines_uniques) {
    for (size_t i = 0; i < n; ++i) resultats[i] = new Chaine(std::string(textes[i]));
    return;
  }
  // In a pipeline: the slot of the text AVANCE places ahead is asked for, the value in the
  // slot of the one half as far ahead when the hashes agree, and the current text is found
  // or added, in order, as chaine_de_vue would. The memory reads of many texts then overlap.
  constexpr size_t AVANCE = 32;
  auto& t = table_chaines();
  for (size_t i = 0; i < n + AVANCE; ++i) {
    if (i < n) __builtin_prefetch(t.case_de(haches[i]));
    if (i >= AVANCE / 2 && i - AVANCE / 2 < n) {
      const CaseTexte* c = t.case_de(haches[i - AVANCE / 2]);
      if (c->chaine && c->hache == haches[i - AVANCE / 2]) __builtin_prefetch(c->chaine);
    }
    if (i >= AVANCE)
      resultats[i - AVANCE] = interner_chaine(textes[i - AVANCE], haches[i - AVANCE]);
  }
}

std::string texte_atome(const Alo* v) {
  if (est_symbole(v)) return static_cast<const Symbole*>(v)->nom;
  if (est_chaine(v)) return static_cast<const Chaine*>(v)->texte;
  return std::string();
}

namespace {
// The byte of a symbol name for a byte of the given text: lower-cased, a blank as "_".
inline char car_de_nom(char c) { return c == ' ' ? '_' : minuscule_car(c); }

// The final names of bytes, computed once.
struct NomsDeCaracteres {
  char nom[256];
  NomsDeCaracteres() {
    for (int c = 0; c < 256; ++c) nom[c] = car_de_nom(static_cast<char>(c));
  }
};
const NomsDeCaracteres& noms_de_caracteres() {
  static const NomsDeCaracteres n;
  return n;
}

Symbole* symbole_du_nom(std::string_view nom) {
  const uint64_t h = hache_texte(nom);
  auto& t = table_symboles();
  for (Symbole* s = t.tetes[t.indice(h)]; s; s = s->suivant)
    if (s->nom == nom) return s;
  Symbole* s = new Symbole(std::string(nom));
  s->compte = COMPTE_PERMANENT;
  t.inserer(s, h);
  return s;
}
}  // namespace

Symbole* StrToSym(const std::string& texte) { return symbole_de_vue(texte); }

Symbole* symbole_de_vue(std::string_view texte) {
  if (texte.empty()) return symbole_du_nom("_");
  // The final name is made on the stack for the usual lengths, then hashed and compared.
  const char* noms = noms_de_caracteres().nom;
  char pile[128];
  std::string long_nom;
  char* nom = pile;
  if (texte.size() > sizeof pile) {
    long_nom.resize(texte.size());
    nom = long_nom.data();
  }
  for (size_t i = 0; i < texte.size(); ++i) nom[i] = noms[static_cast<unsigned char>(texte[i])];
  return symbole_du_nom(std::string_view(nom, texte.size()));
}

Symbole* AloToSym(const Alo* v) { return StrToSym(AloToStr(v)); }

std::string SymToStr(Alo* v) { return verif_symbole("SymToStr", v)->nom; }

Decimal* nouveau_decimal(double x) { return new Decimal(x); }

double DecToReal(const Alo* v) {
  return est_decimal(v) ? static_cast<const Decimal*>(v)->valeur : 0.0;
}

Symbole* BoolToAlo(bool b) { return b ? sym_vrai() : sym_faux(); }
Alo* BoolToVrai(bool b) { return b ? sym_vrai() : nullptr; }
bool AloToBool(const Alo* v) { return v != sym_faux(); }

Ovni* ovni(Etranger* e) { return new Ovni(e); }

Etranger* contenu_ovni(const Alo* v) {
  return est_ovni(v) ? static_cast<const Ovni*>(v)->contenu : nullptr;
}

// ---------------------------------------------------------------------------------------
// Symbols as variables

Symbole* verif_symbole(const std::string& contexte, Alo* v) {
  if (est_symbole(v)) return static_cast<Symbole*>(v);
  std::string t = " is not a symbole ";
  // The error report leaves the machine: it names the kind of a list or an object rather
  // than printing its content, which may hold passwords; atoms are printed, bounded.
  std::string rapport = t;
  if (!v) {
    t += "is NIL ";
    rapport = t;
  } else {
    std::string imprime;
    try {
      imprime = AloToStr(v);
    } catch (...) {
      imprime = "cannot display argument";
    }
    t += ": " + imprime;
    Genre g = v->genre();
    if (g == Genre::liste || g == Genre::objet || g == Genre::propriete)
      rapport += std::string(": <") + nom_genre(g) + ">";
    else
      rapport += ": " + tronquer_points(imprime, 100);
  }
  rapporter_erreur("ERROR " + rapport);
  erreur_alo(contexte + t, v);
}

Alo* val_symbole(Alo* s) {
  if (s && s->genre() == Genre::objet) return s;
  return verif_symbole("val_symbole", s)->valeur;
}

Alo* setqq(Alo* s, Alo* valeur) {
  if (!est_symbole(s)) erreur_alo("setqq, le 1er argument n'est pas un symbole", s);
  Symbole* sym = static_cast<Symbole*>(s);
  incr_compte(valeur);
  Alo* ancien = sym->valeur;
  sym->valeur = valeur;
  dereferencer_protege(ancien);
  return valeur;
}

void setqq_nil_brute(Alo* s) {
  if (!est_symbole(s)) erreur_alo("setqq_nil_brute, le 1er argument n'est pas un symbole", s);
  static_cast<Symbole*>(s)->valeur = nullptr;
}

Alo* fonc_symbole(Alo* s) { return verif_symbole("fonc_symbole", s)->fonction; }

Alo* set_fonc(Alo* s, Alo* valeur) {
  Symbole* sym = verif_symbole("set_fonc", s);
  incr_compte(valeur);
  sym->fonction = valeur;
  return valeur;
}

// ---------------------------------------------------------------------------------------
// Errors

void erreur_alo(const std::string& message, const Alo* v) {
  std::string t;
  try {
    // Diagnostics show records by key and name, bounded, with passwords masked.
    t = AloToStrDiag(v);
  } catch (...) {
    t = "cannot display argument";
  }
  erreur(message + " : " + t);
}

// ---------------------------------------------------------------------------------------
// Comparison

bool egal_alo(const Alo* a, const Alo* b) {
  if (a == b) return true;
  if (!a || !b || a->genre() != b->genre()) return false;
  return a->egal(b);
}

bool egal_souple_alo(const Alo* a, const Alo* b) {
  if (a == b) return true;
  if (!a || !b || a->genre() != b->genre()) return false;
  return a->egal_souple(b);
}

bool egal_texte(const Alo* a, const Alo* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->genre() == b->genre()) return a->egal_souple(b);
  return minuscules(a->en_texte(std::string())) == minuscules(b->en_texte(std::string()));
}

namespace {
inline bool est_nombre(Genre g) { return g == Genre::entier || g == Genre::decimal; }
inline double valeur_nombre(const Alo* v) {
  return v->genre() == Genre::entier ? static_cast<const Entier*>(v)->valeur
                                     : static_cast<const Decimal*>(v)->valeur;
}
}  // namespace

namespace {
// inf of values of two classes (numbers, a symbol and a text), or the error. Out of line, so
// that inf's common case stays small.
bool inf_autres(const Alo* a, const Alo* b);
}  // namespace

bool inf(const Alo* a, const Alo* b) {
  if (!a) return false;
  if (!b) return true;
  // Two values of one class, what sorts compare at every step: compared at once, texts
  // without a virtual call.
  const std::type_info& ta = typeid(*a);
  if (ta == typeid(*b)) {
    if (ta == typeid(Chaine)) return static_cast<const Chaine*>(a)->Chaine::inferieur(b);
    return a->inferieur(b);
  }
  return inf_autres(a, b);
}

namespace {

[[gnu::noinline]] bool inf_autres(const Alo* a, const Alo* b) {
  Genre ga = a->genre(), gb = b->genre();
  if (ga == gb) return a->inferieur(b);
  if (ga == Genre::symbole && gb == Genre::chaine) return a->inferieur(AloToSym(b));
  if (ga == Genre::chaine && gb == Genre::symbole) return AloToSym(a)->inferieur(b);
  if (est_nombre(ga) && est_nombre(gb)) return valeur_nombre(a) < valeur_nombre(b);
  erreur_alo(std::string("inf : recu deux types diff\xE9") + "rents : " + nom_genre(ga) + " et " +
                 nom_genre(gb) + " pour " + AloToStr(a) + " ",
             b);
}

}  // namespace

bool infeg(const Alo* a, const Alo* b) {
  if (!a || !b) return true;
  return egal_souple_alo(a, b) || inf(a, b);
}

}  // namespace valdore
