#include "lang/value_reader.h"

#include "base/file_helpers.h"
#include "base/scrambler.h"
#include "base/text_helpers.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_pool.h"
#include "platform/os.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace valdore {

namespace {

// Classes of bytes, one table for every test the reader makes per character.
constexpr uint8_t DELIMITEUR = 1;    // ends a bare token
constexpr uint8_t LIGNE = 2;         // the line feeder looks at it: control, double quote, ";"
constexpr uint8_t TEXTE = 4;         // a text looks at it: double quote, grave accent, backslash
constexpr uint8_t DEBUT_NOMBRE = 8;  // may begin a number: digit, sign, separator

struct ClassesCaracteres {
  uint8_t c[256]{};
  constexpr ClassesCaracteres() {
    for (int i = 0; i < 32; ++i) c[i] |= LIGNE;
    for (unsigned char d : {' ', '"', '\'', '(', ')', '[', ']', '{', '}'}) c[d] |= DELIMITEUR;
    for (unsigned char d : {'"', ';'}) c[d] |= LIGNE;
    for (unsigned char d : {'"', '`', '\\'}) c[d] |= TEXTE;
    for (int i = '0'; i <= '9'; ++i) c[i] |= DEBUT_NOMBRE;
    for (unsigned char d : {'+', '-', '.', ','}) c[d] |= DEBUT_NOMBRE;
  }
};
constexpr ClassesCaracteres classes{};

inline bool est(char c, uint8_t classe) {
  return (classes.c[static_cast<unsigned char>(c)] & classe) != 0;
}

// Characters that end a bare token.
bool delimiteur(char c) { return est(c, DELIMITEUR); }

bool chiffre(char c) { return c >= '0' && c <= '9'; }

inline void compter(Alo* v) {
  if (v && v->compte != COMPTE_PERMANENT) ++v->compte;
}

// Lines longer than this are shown in read errors as a window around the column, so that
// the caret still fits in the message.
constexpr int LARGEUR_EXTRAIT = 60;

const char FIN_TEXTE[] = {MARQUE_FIN, '\0'};
// How many lines ahead of the current one the reader asks the memory for.
constexpr size_t AVANCE = 8;

// Memo of the short names and texts met by the reader: the first 16 bytes of a token of at
// most 16 bytes (zeros past its end) and its length give its value without hashing and
// comparing it in the interning tables. Symbols and interned texts are permanent, so an
// entry never goes stale; texts are memoised only while texts are interned.
constexpr size_t COURT = 16;
struct Memo {
  uint64_t a, b;
  uint64_t longueur;
  Alo* valeur;
};
template <size_t N>
struct TableMemo {
  Memo entrees[N]{};
  static size_t indice(uint64_t a, uint64_t b, size_t longueur) {
    uint64_t h = (a ^ (b * 0x9e3779b97f4a7c15ULL) ^ longueur) * 0xff51afd7ed558ccdULL;
    return static_cast<size_t>(h >> 40) & (N - 1);
  }
  Alo* chercher(uint64_t a, uint64_t b, size_t longueur) const {
    const Memo& m = entrees[indice(a, b, longueur)];
    return m.a == a && m.b == b && m.longueur == longueur ? m.valeur : nullptr;
  }
  void noter(uint64_t a, uint64_t b, size_t longueur, Alo* v) {
    entrees[indice(a, b, longueur)] = Memo{a, b, longueur, v};
  }
};
TableMemo<1024> memo_symboles;
TableMemo<4096> memo_textes;
// The interned integers below this bound, by value (integers are permanent too).
constexpr uint32_t PETITS = 4096;
Entier* memo_entiers[PETITS] = {};

// The bytes [p, p + n) of a token of at most 16 bytes as two words, zeros past its end;
// `lisible` is the end of the readable memory after p.
inline void mots_courts(const char* p, size_t n, const char* lisible, uint64_t& a, uint64_t& b) {
  if (lisible - p >= static_cast<std::ptrdiff_t>(COURT)) {
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    if (n < 8) {
      a &= (uint64_t{1} << (8 * n)) - 1;
      b = 0;
    } else if (n < 16) {
      b &= (uint64_t{1} << (8 * (n - 8))) - 1;
    }
    return;
  }
  char octets[COURT] = {};
  std::memcpy(octets, p, n);
  std::memcpy(&a, octets, 8);
  std::memcpy(&b, octets + 8, 8);
}

#if defined(__SSE2__)
// The bytes of 16 that end a bare token (blank, double quote, apostrophe, parentheses,
// brackets, braces), one bit each: "(" and ")" differ by the lowest bit, "[" and "{", "]"
// and "}" by the bit 0x20.
inline unsigned delimiteurs(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i haut = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i parentheses =
      _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(~1)), _mm_set1_epi8('('));
  const __m128i ouvrants = _mm_cmpeq_epi8(haut, _mm_set1_epi8('{'));
  const __m128i fermants = _mm_cmpeq_epi8(haut, _mm_set1_epi8('}'));
  const __m128i blancs = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
  const __m128i guillemets =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
  const __m128i tous = _mm_or_si128(_mm_or_si128(parentheses, ouvrants),
                                    _mm_or_si128(_mm_or_si128(fermants, blancs), guillemets));
  return static_cast<unsigned>(_mm_movemask_epi8(tous));
}
#endif

// The reader works on a view of the current line: the memory file's own current line when
// the read begins, then the lines of the file themselves, each passed through the rules of
// the line feeder (TMemoryFile::LigneSuivante with ";" comments) without being copied unless
// it holds a control character. The memory file's current line, column and length are set
// from the view when the read ends or fails, so that callers and error messages see what
// the line feeder would have made.
class Lecteur {
 public:
  explicit Lecteur(TMemoryFile& f)
      : f_(f),
        source_texte_(f.nom_fichier == NOM_SOURCE_TEXTE),
        textes_internes_(chaines_uniques()) {
    ligne_ = f_.ligne_courante.data();
    lisible_ = ligne_ + f_.ligne_courante.size();
    longueur_ = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(std::max(f_.longueur, 0)), f_.ligne_courante.size()));
    pos_ = std::max(f_.colonne, 1) - 1;
    fin_ = f_.a_la_fin();
  }

  Alo* lire_forme(int profondeur) {
    // Blanks and stray ")" between forms are passed over.
    for (;;) {
      passer_blancs();
      if (fin_ || car() != ')') break;
      ++pos_;
    }
    if (fin_) {
      if (profondeur <= 1) return nullptr;
      erreur("EOF pendant une lecture");
    }
    switch (car()) {
      case '(':
        return lire_liste(profondeur);
      case '{':
        return lire_objet(profondeur);
      case '[':
        erreur("\"[\" en dehors d'un objet");
      case '"':
        return lire_texte();
      case '\'':
      case ']':
      case '}':
        // No form begins with these: reading a token here would make no progress.
        erreur(std::string("caractere inattendu \"") + car() + "\"");
      default:
        return lire_jeton();
    }
  }

  // Hands the position back to the memory file (idempotent).
  void synchroniser() {
    if (propre_) {
      f_.ligne_courante.assign(entiere_, taille_entiere_);
      propre_ = false;
      ligne_ = f_.ligne_courante.data();
      lisible_ = ligne_ + f_.ligne_courante.size();
    }
    f_.colonne = pos_ + 1;
    f_.longueur = longueur_;
  }

 private:
  TMemoryFile& f_;
  const bool source_texte_;
  const bool textes_internes_;
  const char* lisible_ = nullptr;  // end of the memory that holds the current line
  // The current line: its usable characters [0, longueur_), the position, the end marker.
  const char* ligne_ = nullptr;
  int longueur_ = 0;
  int pos_ = 0;
  bool fin_ = false;
  // When the current line is no longer the memory file's own: the whole line as the line
  // feeder would leave it (beyond the comment too), to be copied back.
  bool propre_ = false;
  const char* entiere_ = nullptr;
  size_t taille_entiere_ = 0;
  std::string copie_;   // a line that held control characters, with blanks in their place
  std::string tampon_;  // a text with escapes, as it is built
  // The keys of the objects being read, innermost last, to find a repeated key.
  struct Cle {
    Symbole* cle;
    Propriete* propriete;
  };
  std::vector<Cle> cles_;

  char car() const { return ligne_[pos_]; }

  // A new cell or property, its block taken from the value pool here rather than through a
  // call (freed like any value, by its class's operator delete).
  template <class T>
  static T* nouveau() {
    return ::new (pool_valeurs::allouer(sizeof(T))) T();
  }

  [[noreturn]] void erreur(const std::string& message) {
    synchroniser();
    erreur_lecture(f_, message);
  }

  // TMemoryFile::LigneSuivante(true, false) on the view.
  void ligne_suivante() {
    for (;;) {
      const char* brut;
      size_t taille;
      if (f_.ligne_suivante >= 0 && static_cast<size_t>(f_.ligne_suivante) < f_.lignes.size()) {
        const size_t k = static_cast<size_t>(f_.ligne_suivante);
        // The lines of a file loaded into a busy heap lie anywhere in memory: the one a few
        // lines ahead is fetched while this one is read.
        if (k + AVANCE < f_.lignes.size()) {
          const std::string_view loin = f_.lignes.vue(k + AVANCE);
          __builtin_prefetch(loin.data());
          __builtin_prefetch(loin.data() + 64);
        }
        const std::string_view l = f_.lignes.vue(k);
        brut = l.data();
        taille = l.size();
        ++f_.ligne_suivante;
        f_.numero_ligne = f_.ligne_suivante;
      } else {
        brut = FIN_TEXTE;
        taille = 1;
        f_.numero_ligne = static_cast<int>(f_.lignes.size()) + 1;
      }
      if (taille == 0) continue;
      propre_ = true;
      if (brut[0] == MARQUE_FIN) {
        entiere_ = ligne_ = brut;
        taille_entiere_ = taille;
        lisible_ = brut + taille;
        longueur_ = static_cast<int>(taille);
        pos_ = 0;
        fin_ = true;
        return;
      }
      // Leading blanks (control characters are blanks), then the comment outside quotes.
      size_t i = 0;
      bool controle = false;
      while (i < taille && (brut[i] == ' ' || static_cast<unsigned char>(brut[i]) < 32)) {
        controle = controle || brut[i] != ' ';
        ++i;
      }
      const size_t debut = i;
      size_t coupe = taille;
      bool entre_guillemets = false;
      bool coupee = false;
#if defined(__SSE2__)
      // Sixteen bytes at a time: the double quotes of a block only flip the quoted state (by
      // the parity of their count), and a ";" in it is told inside or outside quotes by the
      // quotes before it (a prefix exclusive or of their bits).
      for (; i + 16 <= taille; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(brut + i));
        const auto guillemets =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
        const auto points_virgules =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(';'))));
        const auto controles = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v)));
        if (points_virgules) {
          unsigned dedans = guillemets;  // bit k: an odd count of quotes up to k
          dedans ^= dedans << 1;
          dedans ^= dedans << 2;
          dedans ^= dedans << 4;
          dedans ^= dedans << 8;
          if (entre_guillemets) dedans = ~dedans;
          const unsigned dehors = points_virgules & ~dedans & 0xFFFFu;
          if (dehors) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(dehors));
            coupe = i + k;
            if (controles & ((1u << k) - 1)) controle = true;
            coupee = true;
            break;
          }
        }
        if (controles) controle = true;
        if (__builtin_parity(guillemets)) entre_guillemets = !entre_guillemets;
      }
#endif
      for (; !coupee && i < taille; ++i) {
        const char c = brut[i];
        if (!est(c, LIGNE)) continue;
        if (c == '"')
          entre_guillemets = !entre_guillemets;
        else if (c == ';') {
          if (!entre_guillemets) {
            coupe = i;
            break;
          }
        } else {
          controle = true;
        }
      }
      if (debut >= coupe) continue;
      if (controle) {
        copie_.assign(brut, taille);
        for (size_t k = 0; k < coupe; ++k)
          if (static_cast<unsigned char>(copie_[k]) < 32) copie_[k] = ' ';
        brut = copie_.data();
      }
      entiere_ = ligne_ = brut;
      taille_entiere_ = taille;
      lisible_ = brut + taille;
      longueur_ = static_cast<int>(coupe);
      pos_ = static_cast<int>(debut);
      fin_ = false;
      return;
    }
  }

  // Passes over blanks, moving on to the following lines as needed; stops on a character
  // of the current line or at the end marker (which is never passed). Most calls stand on a
  // character already: that is settled here without a call.
  void passer_blancs() {
    if (pos_ < longueur_ && ligne_[pos_] != ' ') return;
    // One blank between two forms is the commonest case of all.
    if (pos_ + 1 < longueur_ && ligne_[pos_ + 1] != ' ') {
      ++pos_;
      return;
    }
    passer_blancs_lignes();
  }

  // A form at a character that is no delimiter (nor a blank) is a token, and one at a double
  // quote a text: both read here without lire_forme's round.
  Alo* lire_forme_ici(int profondeur) {
    const char c = car();
    if (!est(c, DELIMITEUR)) return lire_jeton();
    if (c == '"') return lire_texte();
    return lire_forme(profondeur);
  }

  [[gnu::noinline]] void passer_blancs_lignes() {
    for (;;) {
      if (fin_) return;
      const char* const l = ligne_;
      const int n = longueur_;
      int i = pos_;
      while (i < n && l[i] == ' ') ++i;
      pos_ = i;
      if (i < n) return;
      ligne_suivante();
    }
  }

  void verifier_profondeur(int profondeur) {
    if (profondeur > PROFONDEUR_MAX_LECTURE)
      erreur("imbrication trop profonde (plus de " + std::to_string(PROFONDEUR_MAX_LECTURE) +
             " niveaux)");
  }

  Alo* lire_liste(int profondeur) {
    verifier_profondeur(profondeur);
    ++pos_;
    Liste* tete = nullptr;
    Liste* queue = nullptr;
    try {
      for (;;) {
        passer_blancs();
        if (fin_) erreur("EOF pendant une lecture");
        const char c = car();
        if (c == ')') {
          ++pos_;
          return tete;
        }
        if (c == ']' || c == '}') erreur("\")\" attendue");
        Alo* element = lire_forme_ici(profondeur + 1);
        // The cell as cons makes it, linked at the tail as rplacd does (the tail holds it).
        Liste* cellule = nouveau<Liste>();
        cellule->element = element;
        compter(element);
        if (queue) {
          queue->suivant = cellule;
          cellule->compte = 1;
        } else {
          tete = cellule;
        }
        queue = cellule;
      }
    } catch (...) {
      liberer(tete);
      throw;
    }
  }

  Alo* lire_objet(int profondeur) {
    verifier_profondeur(profondeur);
    ++pos_;
    Objet* objet = creer_objet();
    const size_t base = cles_.size();
    uint64_t vues = 0;  // one bit per key read, by a hash of its address
    try {
      for (;;) {
        passer_blancs();
        if (fin_) erreur("EOF pendant une lecture");
        const char c = car();
        if (c == '}') {
          ++pos_;
          cles_.resize(base);
          return objet;
        }
        if (c != '[') erreur("\"[\" ou \"}\" attendu");
        ++pos_;
        lire_propriete(objet, base, vues, profondeur);
      }
    } catch (...) {
      cles_.resize(base);
      liberer(objet);
      throw;
    }
  }

  void lire_propriete(Objet* objet, size_t base, uint64_t& vues, int profondeur) {
    passer_blancs();
    const int ligne_cle = f_.numero_ligne;
    const int colonne_cle = pos_;
    Alo* cle = fin_ ? lire_forme(profondeur + 1) : lire_forme_ici(profondeur + 1);
    if (!est_symbole(cle)) {
      // The caret goes under the key.
      std::string message = "le nom de propriete is not a symbole ";
      message += cle ? ": " + AloToStr(cle) : std::string("is NIL ");
      liberer(cle);
      if (f_.numero_ligne == ligne_cle) pos_ = colonne_cle;
      erreur(message);
    }
    passer_blancs();
    if (fin_) erreur("EOF pendant une lecture");
    Alo* valeur = nullptr;
    if (car() != ']') {
      valeur = lire_forme_ici(profondeur + 1);
      passer_blancs();
      if (fin_ || car() != ']') {
        liberer(valeur);
        erreur(fin_ ? "EOF pendant une lecture" : "\"]\" attendu");
      }
    }
    ++pos_;
    // A missing or nil value sets nothing; a repeated key replaces the earlier value (as
    // put_prop does: the new value counted, the old one dereferenced).
    if (!valeur) return;
    Symbole* k = static_cast<Symbole*>(cle);
    compter(valeur);
    const uint64_t bit = uint64_t{1}
                         << ((reinterpret_cast<uintptr_t>(k) >> 4) * 0x9e3779b97f4a7c15ULL >> 58);
    for (size_t i = (vues & bit) ? base : cles_.size(); i < cles_.size(); ++i) {
      if (cles_[i].cle != k) continue;
      Alo* ancien = cles_[i].propriete->valeur;
      cles_[i].propriete->valeur = valeur;
      dereferencer(ancien);
      return;
    }
    Propriete* p = nouveau<Propriete>();
    p->cle = k;
    p->valeur = valeur;
    if (cles_.size() > base)
      cles_.back().propriete->suivant = p;
    else
      objet->premiere = p;
    cles_.push_back(Cle{k, p});
    vues |= bit;
  }

  // The first double quote, grave accent or backslash of the line from i on (before n), n
  // when there is none: sixteen bytes at a time where the line's memory allows it.
  size_t fin_de_texte_simple(const char* l, size_t i, size_t n) const {
#if defined(__SSE2__)
    while (i + 16 <= n || (i < n && lisible_ - (l + i) >= 16)) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + i));
      const auto m = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('`'))),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')))));
      if (m) return std::min(i + static_cast<size_t>(__builtin_ctz(m)), n);
      i += 16;
    }
    if (i >= n) return n;
#endif
    while (i < n && !est(l[i], TEXTE)) ++i;
    return i;
  }

  Alo* lire_texte() {
    const char* l = ligne_;
    const size_t n = static_cast<size_t>(longueur_);
    const size_t debut = static_cast<size_t>(pos_) + 1;  // the character after the quote
    // Most texts hold no escape: they are taken from the line as they stand.
    const size_t j = fin_de_texte_simple(l, debut, n);
    if (j < n && l[j] == '"' && !(j + 1 < n && l[j + 1] == '"')) {
      pos_ = static_cast<int>(j) + 1;
      const size_t taille = j - debut;
      if (textes_internes_ && taille <= COURT && taille > 0 && l[debut] != '~') {
        uint64_t a, b;
        mots_courts(l + debut, taille, lisible_, a, b);
        if (Alo* c = memo_textes.chercher(a, b, taille)) return c;
        Alo* c = chaine_de_vue(std::string_view(l + debut, taille));
        memo_textes.noter(a, b, taille, c);
        return c;
      }
      return texte_lu(std::string_view(l + debut, taille));
    }
    std::string& t = tampon_;
    t.assign(l + debut, j - debut);
    size_t i = j;
    for (;;) {
      // Plain characters are copied by runs.
      const size_t fin = fin_de_texte_simple(l, i, n);
      t.append(l + i, fin - i);
      i = fin;
      if (i >= n) {
        pos_ = static_cast<int>(n);
        erreur("chaine d\xe9passant la fin de la ligne");
      }
      const char c = l[i];
      const char s = i + 1 < n ? l[i + 1] : '\0';
      if (c == '"') {
        if (s == '"') {
          t += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      if (c == '`' && s == '`') {
        t += '"';
        i += 2;
        continue;
      }
      // "\`" is a grave accent that stands next to another one or to a double quote.
      if (c == '\\' && (s == '{' || s == '[' || s == '\\' || s == ']' || s == '}' || s == '`')) {
        t += s;
        i += 2;
        continue;
      }
      t += c;
      ++i;
    }
    pos_ = static_cast<int>(i);
    return texte_lu(t);
  }

  // A run of one to four digits at i, followed by the end or a non-digit.
  static bool nombre_court(std::string_view t, size_t& i, int64_t& n) {
    const size_t d = i;
    n = 0;
    while (i < t.size() && chiffre(t[i]) && i - d < 4) n = n * 10 + (t[i++] - '0');
    return i > d && (i == t.size() || !chiffre(t[i]));
  }

  // The plain forms the program writes, "d/m/y" and "h:m" after "~", "m:s.cc" after "~~",
  // made as lire_temps makes them; nullptr for anything else (lire_temps then reads it).
  static Alo* temps_simple(std::string_view t, bool chrono) {
    int64_t n0, n1, n2;
    size_t i = 0;
    if (!nombre_court(t, i, n0) || i == t.size()) return nullptr;
    const char sep = t[i++];
    if (!nombre_court(t, i, n1)) return nullptr;
    if (chrono) {
      if (sep != ':' || i + 3 != t.size() || t[i] != '.' || !chiffre(t[i + 1]) ||
          !chiffre(t[i + 2]))
        return nullptr;
      return new Tchrono(n0, n1, (t[i + 1] - '0') * 10 + (t[i + 2] - '0'));
    }
    if (sep == ':') return i == t.size() ? nouveau_moment(n0, n1) : nullptr;
    if (sep != '/' || i == t.size() || t[i++] != '/' || !nombre_court(t, i, n2) || i != t.size())
      return nullptr;
    return nouvelle_date(static_cast<int16_t>(n0), static_cast<int16_t>(n1),
                         static_cast<int16_t>(n2));
  }

  // A text read: a date, a time of day or a chrono when it begins with "~", else a chaine.
  static Alo* texte_lu(std::string_view t) {
    if (!t.empty() && t[0] == '~') {
      const bool chrono = t.size() >= 2 && t[1] == '~';
      if (Alo* v = temps_simple(t.substr(chrono ? 2 : 1), chrono)) return v;
      if (t.size() >= 2 && t[1] == '~') return lire_temps('C', std::string(t.substr(2)));
      return lire_temps('?', std::string(t.substr(1)));
    }
    return chaine_de_vue(t);
  }

  Alo* lire_jeton() {
    const char* l = ligne_;
    const int n = longueur_;
    const int debut = pos_;
    int i = debut;
    bool fini = false;
#if defined(__SSE2__)
    // Most tokens are shorter than sixteen bytes: their end is found in one block.
    if (lisible_ - (l + debut) >= 16) {
      const unsigned m = delimiteurs(l + debut);
      i = std::min(debut + (m ? __builtin_ctz(m) : 16), n);
      fini = m != 0 || i == n;
    }
#endif
    if (!fini)
      while (i < n && !est(l[i], DELIMITEUR)) ++i;
    const std::string_view jeton(l + debut, static_cast<size_t>(i - debut));
    Alo* v;
    if (!est(jeton[0], DEBUT_NOMBRE))
      v = symbole_lu(jeton);
    else if (Alo* e = entier_court(jeton))
      v = e;
    else  // a number too large is reported with the caret at the token's start
      v = jeton_est_nombre(jeton) ? lire_nombre(jeton) : symbole_lu(jeton);
    pos_ = i;
    return v;
  }

  // A token of one to nine digits: its integer; nullptr for any other token.
  static Alo* entier_court(std::string_view jeton) {
    if (jeton.size() > 9) return nullptr;
    uint32_t n = 0;
    bool chiffres = true;
    for (char c : jeton) {
      chiffres = chiffres && chiffre(c);
      n = n * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!chiffres) return nullptr;
    if (n >= PETITS) return IntToEnt(static_cast<int32_t>(n));
    Entier*& e = memo_entiers[n];
    if (!e) e = IntToEnt(static_cast<int32_t>(n));
    return e;
  }

  Alo* symbole_lu(std::string_view jeton) {
    if (jeton.size() > COURT) return symbole_de_vue(jeton);
    uint64_t a, b;
    mots_courts(jeton.data(), jeton.size(), lisible_, a, b);
    if (Alo* s = memo_symboles.chercher(a, b, jeton.size())) return s;
    Alo* s = symbole_de_vue(jeton);
    memo_symboles.noter(a, b, jeton.size(), s);
    return s;
  }

  // A token that jeton_est_nombre accepted and entier_court did not (the caller tried it
  // first). The caret of a number too large stays at the token's first character.
  Alo* lire_nombre(std::string_view jeton) {
    size_t i = 0;
    bool negatif = false;
    if (jeton[0] == '+' || jeton[0] == '-') {
      negatif = jeton[0] == '-';
      i = 1;
    }
    // The integer part and the fraction, as runs of the token.
    const size_t debut_entiere = i;
    while (i < jeton.size() && chiffre(jeton[i])) ++i;
    const std::string_view entiere = jeton.substr(debut_entiere, i - debut_entiere);
    const bool separateur = i < jeton.size();
    const std::string_view fraction = separateur ? jeton.substr(i + 1) : std::string_view();
    // Value of the integer part, saturating above 10^10 (beyond every limit below).
    int64_t valeur = 0;
    for (char c : entiere) {
      valeur = valeur * 10 + (c - '0');
      if (valeur > 10000000000LL) break;
    }
    if (!separateur) {
      const int64_t signe = negatif ? -valeur : valeur;
      if (signe > std::numeric_limits<int32_t>::max() ||
          signe < std::numeric_limits<int32_t>::min())
        erreur("nombre entier trop grand");
      return IntToEnt(static_cast<int32_t>(signe));
    }
    // The program writes any decimal in plain digits, so a stored file may hold decimals of
    // 10^9 and more: they read back. The limit stays for what users type (a text read alone).
    if (valeur > 1000000000LL && source_texte_) erreur("nombre decimal trop grand");
    std::string& texte = tampon_;
    texte.clear();
    if (entiere.empty())
      texte += '0';
    else
      texte += entiere;
    texte += '.';
    if (fraction.empty())
      texte += '0';
    else
      texte += fraction;
    double x = 0;
    std::from_chars(texte.data(), texte.data() + texte.size(), x);
    return nouveau_decimal(negatif ? -x : x);
  }
};

std::string sans_controles(std::string t) {
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return t;
}

}  // namespace

bool jeton_est_nombre(std::string_view jeton) {
  size_t i = 0;
  if (!jeton.empty() && (jeton[0] == '+' || jeton[0] == '-')) i = 1;
  int chiffres = 0, separateurs = 0;
  for (; i < jeton.size(); ++i) {
    const char c = jeton[i];
    if (chiffre(c))
      ++chiffres;
    else if ((c == '.' || c == ',') && ++separateurs <= 1)
      continue;
    else
      return false;
  }
  return chiffres > 0;
}

void erreur_lecture(TMemoryFile& f, const std::string& message) {
  std::string t = f.nom_fichier == NOM_SOURCE_TEXTE
                      ? std::string("Erreur de lecture ")
                      : "Erreur de lecture dans le fichier " + f.nom_fichier + " ";
  const int colonne = f.colonne < 1 ? 1 : f.colonne;
  t += "\r\n" + message + " (ligne " + std::to_string(f.numero_ligne) + ", colonne " +
       std::to_string(colonne) + ") \r\n";
  // The line as the reader sees it, or a window of it around the column.
  const int longueur = std::min<int>(f.longueur, static_cast<int>(f.ligne_courante.size()));
  int debut = 0;
  int fin = longueur;
  if (longueur > LARGEUR_EXTRAIT) {
    debut = std::max(0, std::min(colonne - 1 - LARGEUR_EXTRAIT / 2, longueur - LARGEUR_EXTRAIT));
    fin = debut + LARGEUR_EXTRAIT;
  }
  t += sans_controles(
      f.ligne_courante.substr(static_cast<size_t>(debut), static_cast<size_t>(fin - debut)));
  t += "\r\n";
  t += std::string(static_cast<size_t>(std::max(0, colonne - 1 - debut)), '-');
  t += "^";
  erreur(t);
}

Alo* lire(TMemoryFile& f) {
  const pool_valeurs::GardeValeursGroupees groupe;
  Lecteur lecteur(f);
  try {
    Alo* v = lecteur.lire_forme(1);
    lecteur.synchroniser();
    return v;
  } catch (...) {
    lecteur.synchroniser();
    throw;
  }
}

Alo* StrToAlo(const std::string& texte) {
  TMemoryFile f(NOM_SOURCE_TEXTE);
  f.ligne_courante = texte;
  f.longueur = static_cast<int>(texte.size());
  f.colonne = 1;
  f.numero_ligne = 1;
  return lire(f);
}

Alo* StrToAloSur(const std::string& texte) {
  try {
    return StrToAlo(texte);
  } catch (...) {
    return nullptr;
  }
}

Alo* lire_fichier_alo(const std::string& nom_fichier) {
  TMemoryFile f(nom_fichier);
  if (!f.Charger(false)) return nullptr;
  try {
    return lire(f);
  } catch (...) {
    return nullptr;
  }
}

std::string lire_fichier_joint(const std::string& nom_fichier, const std::string& separateur,
                               bool rapport) {
  TMemoryFile f(nom_fichier);
  if (!f.Charger(rapport)) return "";
  std::string r;
  for (const std::string& l : f.lignes) {
    r += separateur;
    r += l;
  }
  if (r.size() > 1) r.erase(0, 1);
  return r;
}

Alo* lire_valeur_champ(const std::string& texte, const std::string& nom) {
  std::string v = trim_espaces(valeur_de_cle(texte, nom));
  if (v.empty()) return nullptr;
  if (nom == "date" && v.find('"') == std::string::npos && v[0] != '~') v = "\"~" + v + "\"";
  return StrToAloSur(v);
}

void lire_premiere_ligne_sans_raz(const std::string& nom_fichier, std::string& ligne) {
  ligne.clear();
  try {
    // A missing file is no error here: nothing to report.
    const std::string chemin = trouver_fichier(nom_fichier);
    if (chemin.empty() || !fichier_existe(chemin)) return;
    FichierTexte f;
    ouvrir_lecture(f, chemin);
    std::string l;
    if (f.lire_ligne(l)) ligne = l;
    fermer_fichier(f, nom_fichier);
  } catch (...) {
    ligne.clear();
    return;
  }
  if (!ligne.empty() && ligne[0] == '!') {
    int position = 1;
    ligne = decoder_pos(cle_principale(), position, ligne.substr(1));
  }
}

bool symbole_valide(const std::string& nom) {
  if (nom.empty()) return false;
  for (char c : nom) {
    if (static_cast<unsigned char>(c) < 32 || c == ';') return false;
    // Blanks are allowed: the symbol's name has "_" in their place.
    if (c != ' ' && delimiteur(c)) return false;
  }
  std::string final_nom = nom;
  for (char& c : final_nom)
    if (c == ' ') c = '_';
  return !jeton_est_nombre(final_nom);
}

bool texte_champ_valide(const std::string& texte) { return texte.empty() || texte[0] != '~'; }

}  // namespace valdore
