#include "formats/xml_reader.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_pool.h"
#include "lang/value_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace valdore {

// ---------------------------------------------------------------------------------------
// Program-wide encoding texts

namespace {

struct EtatXml {
  std::string encodage;      // declared by the last header read
  std::string alternatif;    // alt_encoding of a comment of the last file
  std::string codage_texte;  // the code page of the text after a conversion
};

EtatXml& etat_xml() {
  static EtatXml e;
  return e;
}

void noter_alternatif(const TMemoryFile& f) {
  if (!f.encodage_alternatif.empty()) etat_xml().alternatif = f.encodage_alternatif;
}

}  // namespace

std::string encodage_xml() { return etat_xml().encodage; }
void fixer_encodage_xml(const std::string& codage) { etat_xml().encodage = codage; }
std::string encodage_alternatif_xml() { return etat_xml().alternatif; }

void vider_encodages_xml() {
  etat_xml().encodage.clear();
  etat_xml().alternatif.clear();
  etat_xml().codage_texte.clear();
}

std::string codage_texte_xml() {
  const EtatXml& e = etat_xml();
  if (!e.codage_texte.empty()) return e.codage_texte;
  if (!e.encodage.empty()) {
    int numero;
    std::string libelle;
    chercher_codage(e.encodage, numero, libelle);
    if (numero != CHARSET_INCONNU) return e.encodage;
  }
  return codage_courant();
}

// ---------------------------------------------------------------------------------------
// Reading primitives over the memory file

namespace {

// lire_valeur_attribut into the text given (its room kept).
void lire_valeur_dans(TMemoryFile& f, bool mode, std::string& valeur);

// The reader reads the current line through f.ligne_xml (see TMemoryFile::LigneSuivanteXml),
// within a LectureXml.

// The current line.
inline std::string_view ligne(const TMemoryFile& f) {
  return std::string_view(f.ligne_xml, f.taille_xml);
}

// The current line is the end marker.
inline bool a_la_fin(const TMemoryFile& f) {
  return f.taille_xml > 0 && f.ligne_xml[0] == MARQUE_FIN;
}

// The usable end of the current line (1-based, inclusive).
inline int fin_ligne(const TMemoryFile& f) {
  const int n = static_cast<int>(f.taille_xml);
  return f.longueur < n ? f.longueur : n;
}

// The reader stands on a character of the current line.
inline bool sur_car(const TMemoryFile& f) {
  return !a_la_fin(f) && f.colonne >= 1 && f.colonne <= fin_ligne(f);
}

inline char car(const TMemoryFile& f) { return f.ligne_xml[static_cast<size_t>(f.colonne - 1)]; }

// The character after the current one on the same line, or 0.
inline char car_suivant(const TMemoryFile& f) {
  return f.colonne + 1 <= fin_ligne(f) ? f.ligne_xml[static_cast<size_t>(f.colonne)] : '\0';
}

// One call of the reader on a memory file, for as long as it lasts: the outermost one
// starts from ligne_courante and leaves the current line there when it ends, so that
// whatever reads the file between two calls (or after a failed one) finds it as always.
class LectureXml {
 public:
  explicit LectureXml(TMemoryFile& f) : f_(f) {
    if (f_.lectures_xml++ == 0) {
      f_.xml_en_place = false;
      f_.ligne_xml = f_.ligne_courante.data();
      f_.taille_xml = f_.ligne_courante.size();
    }
  }
  LectureXml(const LectureXml&) = delete;
  LectureXml& operator=(const LectureXml&) = delete;
  ~LectureXml() {
    if (--f_.lectures_xml != 0 || !f_.xml_en_place) return;
    try {
      f_.FixerLigneXml();
    } catch (...) {
      // No room to copy the line: the current line is left empty rather than wrong.
      f_.xml_en_place = false;
      f_.ligne_courante.clear();
      noter_exception_avalee("LectureXml: copying the current line back");
    }
  }

 private:
  TMemoryFile& f_;
};

// The character is in the text (values are short: a plain loop beats a library search).
inline bool contient(const std::string& t, char c) {
  for (const char x : t)
    if (x == c) return true;
  return false;
}

// The characters that end a name, one entry a byte.
struct FinsDeNom {
  bool t[256] = {};
  constexpr FinsDeNom() {
    for (const char c : {' ', '"', '<', '=', '>', '!', '?', '/'})
      t[static_cast<unsigned char>(c)] = true;
  }
};
constexpr FinsDeNom FINS_DE_NOM;
inline bool fin_de_nom(char c) { return FINS_DE_NOM.t[static_cast<unsigned char>(c)]; }

// The same with the NUL that ends every string and the line ends (CR, LF) that end a line
// in the loaded text: a name at the end of a line stops there. (No line holds either within
// its usable length: the feeder makes control characters blanks, and takes no line that
// holds one as it stands.)
struct FinsDeNomOuNul : FinsDeNom {
  constexpr FinsDeNomOuNul() {
    t[0] = t[static_cast<unsigned char>('\r')] = t[static_cast<unsigned char>('\n')] = true;
  }
};
constexpr FinsDeNomOuNul FINS_DE_NOM_OU_NUL;

// The end of the name that starts at p, within the first n characters of the line d (names
// are short: a plain loop, which the line's end stops when nothing else does).
inline size_t fin_du_nom(const char* d, size_t p, size_t n) {
  if (p >= n) return n;
  const bool* const t = FINS_DE_NOM_OU_NUL.t;
  // Four bytes a round, each looked at only once the one before it goes on the name (so that
  // nothing past the closing NUL is read).
  for (;; p += 4) {
    if (t[static_cast<unsigned char>(d[p])]) break;
    if (t[static_cast<unsigned char>(d[p + 1])]) {
      p += 1;
      break;
    }
    if (t[static_cast<unsigned char>(d[p + 2])]) {
      p += 2;
      break;
    }
    if (t[static_cast<unsigned char>(d[p + 3])]) {
      p += 3;
      break;
    }
  }
  return p < n ? p : n;
}

// lire_nom_xml as a view into the current line (valid until the line changes). Every tag
// reads one: inline.
[[gnu::always_inline]] inline std::string_view nom_xml_vue(TMemoryFile& f) {
  if (!sur_car(f)) return std::string_view();
  const char* const l = f.ligne_xml;
  const int n = fin_ligne(f);
  const int c =
      static_cast<int>(fin_du_nom(l, static_cast<size_t>(f.colonne - 1), static_cast<size_t>(n))) +
      1;
  const std::string_view nom(l + (f.colonne - 1), static_cast<size_t>(c - f.colonne));
  f.colonne = c;
  return nom;
}

std::string position(const TMemoryFile& f) {
  return " (ligne " + std::to_string(f.numero_ligne) + ", colonne " +
         std::to_string(f.colonne < 1 ? 1 : f.colonne) + ")";
}

[[noreturn]] void erreur_xml(const TMemoryFile& f, const std::string& message, bool mode) {
  lever_erreur(message + position(f), mode);
}

// erreur_lecture, which shows the current line: the line put in ligne_courante first.
[[noreturn]] void erreur_lecture_xml(TMemoryFile& f, const std::string& message) {
  f.FixerLigneXml();
  erreur_lecture(f, message);
}

// Passes over blanks across lines. True on a character; false at the end of the text (with
// the mode flag, the end raises "EOF pendant une lecture").
bool passer_blancs_lent(TMemoryFile& f, bool mode) {
  for (;;) {
    if (a_la_fin(f)) {
      if (mode) erreur_xml(f, "EOF pendant une lecture", mode);
      return false;
    }
    const char* const l = f.ligne_xml;
    const int n = fin_ligne(f);
    int c = f.colonne < 1 ? 1 : f.colonne;
    while (c <= n && l[static_cast<size_t>(c - 1)] == ' ') ++c;
    f.colonne = c;
    if (c <= n) return true;
    f.LigneSuivanteXml(true);
    // Mostly the feeder leaves the reader on a character.
    if (!a_la_fin(f) && f.colonne >= 1 && f.colonne <= fin_ligne(f) &&
        f.ligne_xml[static_cast<size_t>(f.colonne - 1)] != ' ')
      return true;
  }
}

// Mostly the reader already stands on a character: that case costs a test.
inline bool passer_blancs(TMemoryFile& f, bool mode) {
  const int c = f.colonne;
  if (c >= 1 && c <= fin_ligne(f) && f.ligne_xml[static_cast<size_t>(c - 1)] != ' ' && !a_la_fin(f))
    return true;
  return passer_blancs_lent(f, mode);
}

[[noreturn, gnu::noinline, gnu::cold]] void erreur_fin_du_texte(const TMemoryFile& f, bool mode) {
  erreur_xml(f, "EOF pendant une lecture", mode);
}

// passer_blancs where the text must go on: the end raises in both modes. Called between
// every two marks of a tag: inline, its error out of line.
[[gnu::always_inline]] inline void passer_blancs_requis(TMemoryFile& f, bool mode) {
  if (!passer_blancs(f, mode)) erreur_fin_du_texte(f, mode);
}

// The name, lowered, is the symbol's (compared in place: closing tags are many).
bool egal_nom(std::string_view nom, const Symbole* s) {
  const std::string& n = s->nom;
  if (n.size() != nom.size()) return false;
  for (size_t i = 0; i < nom.size(); ++i)
    if (minuscule_page(static_cast<unsigned char>(nom[i])) != static_cast<unsigned char>(n[i]))
      return false;
  return true;
}

// Removes the XML comments of the current line from the column on, as the line feeder
// does, for a line that the feeder handed out without that rule (a value's continuation).
void oter_commentaires_reste(TMemoryFile& f) {
  bool entre_guillemets = false;
  for (int p = f.colonne; p <= fin_ligne(f); ++p) {
    const char c = f.ligne_xml[static_cast<size_t>(p - 1)];
    if (c == '"') {
      entre_guillemets = !entre_guillemets;
    } else if (!entre_guillemets && c == '<' &&
               ligne(f).compare(static_cast<size_t>(p - 1), 4, "<!--") == 0) {
      // The comment is taken out of ligne_courante.
      f.FixerLigneXml();
      sauter_commentaire_xml(f, p);
      f.FixerLigneXml();
      --p;
    }
  }
}

bool genre_reduit(const Symbole* genre) {
  static Symbole* const genres[] = {StrToSym("tireur"), StrToSym("equipe"), StrToSym("nation"),
                                    StrToSym("ligue"), StrToSym("club")};
  for (Symbole* g : genres)
    if (g == genre) return true;
  return false;
}

// The memo of type M of the calling thread, made at its first use there. The memos are kilobytes
// each: kept in the thread's own static block, they would be cleared at the creation of every
// thread of the program (the toolkit's own included), most of which never read a file.
template <class M>
M& memo_du_fil() {
  static thread_local std::unique_ptr<M> memo;
  if (!memo) memo = std::make_unique<M>();
  return *memo;
}

// The interned symbols of the names met last: in a file the same element and attribute
// names come back element after element, and the memo answers them from a few kilobytes
// instead of the whole interning table. Interned atoms are permanent and the interning a
// pure function of the text, so a remembered answer stays true.
class MemoSymboles {
 public:
  Symbole* chercher(std::string_view texte) {
    if (texte.size() > LONGUEUR_MAX) return symbole_de_vue(texte);
    Entree& e = entrees_[hache_texte(texte) & (TAILLE - 1)];
    if (e.symbole && e.texte == texte) return e.symbole;
    Symbole* s = symbole_de_vue(texte);
    e.texte.assign(texte);
    e.symbole = s;
    return s;
  }

 private:
  static constexpr size_t TAILLE = 512;
  static constexpr size_t LONGUEUR_MAX = 24;
  struct Entree {
    std::string texte;
    Symbole* symbole = nullptr;
  };
  Entree entrees_[TAILLE];
};

// The symbol of an attribute or element name.
Symbole* symbole_memorise(std::string_view nom) {
  return memo_du_fil<MemoSymboles>().chercher(nom);
}

// The interned texts met last, by their interning hash (computed once for the memo and the
// table): nations, clubs, names, first names, dates and categories come back element after
// element. An entry is the interned text itself, which holds its own text to compare with.
// Most texts of an entry list are met once (identifiers, licences, ranks, points): an entry
// that has answered is kept against a few of them (its age, the hash's two low bits, which
// every answer sets back to its highest and every text that would take its place lowers),
// so that those texts do not push out the ones that come back.
class MemoTextes {
 public:
  // The remembered text, or nullptr.
  Chaine* trouver(std::string_view texte, uint64_t h) {
    Entree& e = entrees_[place(h)];
    if (!e.chaine || ((e.hache ^ h) & ~AGE) != 0 || !memes_octets(e.chaine->texte, texte))
      return nullptr;
    e.hache |= AGE;
    return e.chaine;
  }
  void demander(uint64_t h) const { __builtin_prefetch(&entrees_[place(h)]); }
  void retenir(uint64_t h, Chaine* c) {
    Entree& e = entrees_[place(h)];
    if (e.chaine && (e.hache & AGE) != 0) {
      --e.hache;
      return;
    }
    e.hache = h & ~AGE;
    e.chaine = c;
  }

 private:
  static constexpr size_t TAILLE = 1024;
  static constexpr uint64_t AGE = 3;
  // The table itself files by the low bits: the memo takes others.
  static size_t place(uint64_t h) { return static_cast<size_t>(h >> 32) & (TAILLE - 1); }
  struct Entree {
    uint64_t hache = 0;  // with the entry's age in its two low bits
    Chaine* chaine = nullptr;
  };
  Entree entrees_[TAILLE];
};

MemoTextes& memo_textes() { return memo_du_fil<MemoTextes>(); }

// chaines_de_vues of the texts, each then remembered by the memo.
void interner_et_retenir(const std::string_view* vues, const uint64_t* haches, size_t n,
                         Chaine** resultats) {
  chaines_de_vues(vues, haches, n, resultats);
  MemoTextes& memo = memo_textes();
  for (size_t i = 0; i < n; ++i) memo.retenir(haches[i], resultats[i]);
}

// Texts kept end to end in one buffer that keeps its room: a short text (a value of a few
// bytes, the usual case) is copied by two overlapping words within its own bytes rather
// than by a library call behind the string's checks.
class TextesBoutABout {
 public:
  void vider() { fin_ = 0; }
  void raccourcir(size_t n) { fin_ = std::min(fin_, n); }
  std::string_view vue(size_t debut, size_t n) const {
    return std::string_view(d_.data() + debut, n);
  }

  // The place where the text begins.
  size_t ajouter(std::string_view t) {
    const size_t debut = fin_;
    const size_t n = t.size();
    if (n > d_.size() - fin_) d_.resize(std::max(d_.size() * 2, fin_ + n + 256));
    char* const cible = d_.data() + fin_;
    const char* const source = t.data();
    if (n >= 8 && n <= 16) {
      copier_mots<uint64_t>(cible, source, n);
    } else if (n >= 4 && n < 8) {
      copier_mots<uint32_t>(cible, source, n);
    } else if (n > 0) {
      std::memcpy(cible, source, n);
    }
    fin_ += n;
    return debut;
  }

 private:
  // The first and last word of the n bytes (which overlap for the shorter lengths).
  template <class Mot>
  static void copier_mots(char* cible, const char* source, size_t n) {
    Mot a, b;
    std::memcpy(&a, source, sizeof(Mot));
    std::memcpy(&b, source + n - sizeof(Mot), sizeof(Mot));
    std::memcpy(cible, &a, sizeof(Mot));
    std::memcpy(cible + n - sizeof(Mot), &b, sizeof(Mot));
  }

  std::string d_;
  size_t fin_ = 0;
};

// While a walk reads its elements, the texts that the memo does not answer are interned
// many at a time, so that the interning table's memory reads of a few dozen elements
// overlap rather than those of one element: the walk's properties wait for their value
// until their group is interned, and every one has it before the walk gives back its target.
class InternementDiffere {
 public:
  void ouvrir() { ++ouvertures_; }
  // The walk ends: what waits is interned.
  void fermer() {
    if (ouvertures_ > 0 && --ouvertures_ == 0) vider();
  }
  bool ouvert() const { return ouvertures_ > 0 && chaines_uniques(); }

  void attendre(Propriete* p, std::string_view texte, uint64_t h) {
    const size_t debut = textes_.ajouter(texte);
    attentes_.push_back({p, debut, texte.size(), h});
    ++ajoutees_;
    if (attentes_.size() >= LOT) vider();
  }

  // The count of properties that ever waited, to give to retirer_depuis.
  uint64_t marque() const { return ajoutees_; }
  // The properties that began to wait since the mark no longer wait (their object is freed
  // without them getting a value).
  void retirer_depuis(uint64_t marque) {
    const uint64_t base = ajoutees_ - attentes_.size();
    if (marque < base) marque = base;
    const auto garder = static_cast<size_t>(marque - base);
    if (garder < attentes_.size()) {
      textes_.raccourcir(attentes_[garder].debut);
      attentes_.resize(garder);
    }
    ajoutees_ = marque;
  }

  void vider() {
    const size_t n = attentes_.size();
    if (n == 0) return;
    vues_.resize(n);
    haches_.resize(n);
    internees_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      vues_[i] = textes_.vue(attentes_[i].debut, attentes_[i].taille);
      haches_[i] = attentes_[i].hache;
    }
    try {
      interner_et_retenir(vues_.data(), haches_.data(), n, internees_.data());
    } catch (...) {
      // Nothing may wait past a failure: those properties stay without a value and their
      // objects are freed by the failed walk.
      attentes_.clear();
      textes_.vider();
      throw;
    }
    for (size_t i = 0; i < n; ++i) {
      Chaine* c = internees_[i];
      // An interned text is permanent, its count never changes: known so by its address,
      // without a read of the value.
      if (!pool_valeurs::est_permanent(c)) incr_compte(c);
      attentes_[i].propriete->valeur = c;
    }
    attentes_.clear();
    textes_.vider();
  }

 private:
  static constexpr size_t LOT = 256;
  struct Attente {
    Propriete* propriete;
    size_t debut;  // in textes_
    size_t taille;
    uint64_t hache;
  };
  int ouvertures_ = 0;
  uint64_t ajoutees_ = 0;
  std::vector<Attente> attentes_;
  TextesBoutABout textes_;
  std::vector<std::string_view> vues_;
  std::vector<uint64_t> haches_;
  std::vector<Chaine*> internees_;
};

InternementDiffere& internement_differe() {
  static thread_local InternementDiffere d;
  return d;
}

// The attributes of one element gathered before the object is built: first place, last
// value, found in constant time however many attributes an element has. Emptied and filled
// again for each element, it keeps its room from one element to the next; the values'
// texts lie end to end in one buffer.
class Attributs {
 public:
  void vider() {
    n_ = 0;
    cles_vues_ = 0;
    index_.clear();
    textes_.vider();
  }

  // A value copied into the gathering; `blanc`: it may hold a blank.
  void ajouter(Symbole* cle, std::string_view valeur, bool blanc = true) {
    const auto debut = static_cast<uint32_t>(textes_.ajouter(valeur));
    // Written field by field in its place: an entry built aside and copied whole was read
    // back before its fields' stores could reach the load, a stall at every attribute.
    Entree& e = entree_de(cle);
    e.cle = cle;
    e.debut = debut;
    e.taille = static_cast<uint32_t>(valeur.size());
    e.blanc = blanc;
    // In unique-strings mode the value is looked up in the memo once the element is read:
    // hashed now, while its text is at hand, with its memo entry asked for meanwhile.
    if (chaines_uniques()) {
      e.hache = hache_texte(valeur);
      memo_textes().demander(e.hache);
    }
  }

  // The properties of the object, in order. Into an empty object the chain is built
  // directly (put_prop would look up every earlier key for each new one).
  void remplir(Alo* objet, bool reduire) const {
    Objet* o = est_objet(objet) ? static_cast<Objet*>(objet) : nullptr;
    if (!o || o->premiere) {
      for (size_t i = 0; i < n_; ++i) put_prop(objet, valeur(texte(i), reduire), liste_[i].cle);
      return;
    }
    InternementDiffere& differe = internement_differe();
    const bool differer = differe.ouvert();
    if (!differer) valeurs(reduire);
    MemoTextes& memo = memo_textes();
    Propriete* dernier = nullptr;
    for (size_t i = 0; i < n_; ++i) {
      auto* p = new Propriete();
      p->cle = liste_[i].cle;
      if (dernier)
        dernier->suivant = p;
      else
        o->premiere = p;
      dernier = p;
      if (!differer) {
        incr_compte(valeurs_[i]);
        p->valeur = valeurs_[i];
      } else if (Alo* v = sans_table(i, reduire, memo)) {
        // The walk's interning implies unique strings: the value is interned, permanent, and
        // its count is not read.
        p->valeur = v;
      } else {
        // The text the memo does not answer waits with its property.
        differe.attendre(p, texte(i), liste_[i].hache);
      }
    }
  }

 private:
  struct Entree {
    Symbole* cle;
    uint32_t debut;  // in textes_
    uint32_t taille;
    bool blanc;      // the value may hold a blank
    uint64_t hache;  // hache_texte of the value, in unique-strings mode
  };

  std::string_view texte(size_t i) const { return textes_.vue(liste_[i].debut, liste_[i].taille); }

  // The entry of the key: its first place, to take its last value.
  Entree& entree_de(Symbole* cle) {
    // One bit a key seen in this element: a key whose bit is clear is new without a look.
    const uint64_t bit = uint64_t{1} << ((reinterpret_cast<uintptr_t>(cle) >> 4) & 63);
    const bool peut_etre_vue = (cles_vues_ & bit) != 0;
    cles_vues_ |= bit;
    if (n_ < 16 && index_.empty()) {
      for (size_t i = 0; peut_etre_vue && i < n_; ++i)
        if (liste_[i].cle == cle) return liste_[i];
    } else {
      if (index_.empty())
        for (size_t i = 0; i < n_; ++i) index_.emplace(liste_[i].cle, i);
      auto it = index_.find(cle);
      if (it != index_.end()) return liste_[it->second];
      index_.emplace(cle, n_);
    }
    if (n_ == liste_.size()) liste_.emplace_back();
    return liste_[n_++];
  }

  // The value of an attribute, its blanks reduced when asked (the text itself when it has
  // no blank to take out).
  static Alo* valeur(std::string_view texte, bool reduire) {
    if (reduire && a_reduire(texte)) return StrToChaine(reduire_espaces(std::string(texte)));
    return chaine_de_vue(texte);
  }

  // The values of every attribute into valeurs_, as valeur gives them one by one; in
  // unique-strings mode the texts the memo does not answer are interned together.
  void valeurs(bool reduire) const {
    valeurs_.resize(n_);
    if (!chaines_uniques()) {
      for (size_t i = 0; i < n_; ++i) valeurs_[i] = valeur(texte(i), reduire);
      return;
    }
    MemoTextes& memo = memo_textes();
    attendus_.clear();
    vues_.clear();
    haches_.clear();
    for (size_t i = 0; i < n_; ++i) {
      if (Alo* v = sans_table(i, reduire, memo)) {
        valeurs_[i] = v;
        continue;
      }
      attendus_.push_back(i);
      vues_.push_back(texte(i));
      haches_.push_back(liste_[i].hache);
    }
    if (vues_.empty()) return;
    internees_.resize(vues_.size());
    interner_et_retenir(vues_.data(), haches_.data(), vues_.size(), internees_.data());
    for (size_t k = 0; k < attendus_.size(); ++k) valeurs_[attendus_[k]] = internees_[k];
  }
  // In unique-strings mode, the value of attribute i known without the interning table: its
  // text with its blanks reduced (when asked and needed), or the memo's answer; else nullptr.
  [[gnu::always_inline]] Alo* sans_table(size_t i, bool reduire, MemoTextes& memo) const {
    const std::string_view t = texte(i);
    if (reduire && liste_[i].blanc && a_reduire(t))
      return StrToChaine(reduire_espaces(std::string(t)));
    return memo.trouver(t, liste_[i].hache);
  }
  // Whether the text begins or ends with a blank or holds two blanks in a row.
  static bool a_reduire(std::string_view t) {
    if (t.empty()) return false;
    if (t.front() == ' ' || t.back() == ' ') return true;
    const char* d = t.data();
    const size_t n = t.size();
    size_t i = 1;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a blank whose next byte is a blank too (the last byte of a
    // block is paired with the first of the next through the overlapping load).
    for (; i + 16 <= n; i += 15) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i - 1));
      const unsigned b =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
      if (b & (b >> 1)) return true;
    }
#endif
    for (; i < n; ++i)
      if (d[i] == ' ' && d[i - 1] == ' ') return true;
    return false;
  }

  std::vector<Entree> liste_;  // the first n_ are in use
  size_t n_ = 0;
  uint64_t cles_vues_ = 0;
  std::unordered_map<Symbole*, size_t> index_;
  TextesBoutABout textes_;
  // Room of valeurs, kept from one element to the next.
  mutable std::vector<Alo*> valeurs_;
  mutable std::vector<size_t> attendus_;  // the attributes the memo did not answer
  mutable std::vector<std::string_view> vues_;
  mutable std::vector<uint64_t> haches_;
  mutable std::vector<Chaine*> internees_;
};

// The place of the first '"' or '&' of d from p (n when none before n); `blanc` tells
// whether a blank comes before it.
inline size_t guillemet_ou_entite(const char* d, size_t p, size_t n, bool& blanc) {
  blanc = false;
#if defined(__SSE2__)
  for (; p + 16 <= n; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p));
    const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('&')))));
    const unsigned b =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
    if (m) {
      // The blanks before the first of them.
      if (b & ((m & (0u - m)) - 1)) blanc = true;
      return p + static_cast<size_t>(__builtin_ctz(m));
    }
    if (b) blanc = true;
  }
#endif
  for (; p < n && d[p] != '"' && d[p] != '&'; ++p)
    if (d[p] == ' ') blanc = true;
  return p;
}

// The symbols of the attribute names of the element read last, by place: the elements of
// a file mostly name the same attributes in the same order.
class NomsParPlace {
 public:
  Symbole* symbole(size_t place, std::string_view nom) {
    if (place >= noms_.size()) noms_.resize(place + 1);
    auto& [texte, s] = noms_[place];
    if (s && memes_octets(texte, nom)) return s;
    s = symbole_memorise(nom);
    texte.assign(nom);
    return s;
  }

 private:
  std::vector<std::pair<std::string, Symbole*>> noms_;
};

// The name is "encoding", in any case (compared in place: every attribute name comes here).
bool est_encoding(std::string_view nom) {
  if (nom.size() != 8) return false;
  static const char* const encoding = "encoding";
  for (size_t i = 0; i < 8; ++i)
    if (minuscule_page(static_cast<unsigned char>(nom[i])) !=
        static_cast<unsigned char>(encoding[i]))
      return false;
  return true;
}

// The attributes that lie whole on the current line, read in one loop from the reader's
// place: each name, "=" and double-quoted value holding no entity goes into `attributs`
// (passed over without), the value of encoding is kept, and `place` counts them. Anything
// else — an entity, a value or a name going on at the next line, a fault — is left to the
// general reading, from the attribute where it begins.
void attributs_sur_la_ligne(TMemoryFile& f, std::string& encodage, Attributs* attributs,
                            NomsParPlace& noms, size_t& place) {
  if (a_la_fin(f) || f.colonne < 1) return;
  const char* const d = f.ligne_xml;
  const auto n = static_cast<size_t>(fin_ligne(f));
  size_t p = static_cast<size_t>(f.colonne - 1);
  for (;; ++place) {
    size_t q = p;
    while (q < n && d[q] == ' ') ++q;
    if (q >= n || fin_de_nom(d[q])) {
      p = q;
      break;
    }
    const size_t debut_nom = q;
    q = fin_du_nom(d, q, n);
    const size_t fin_nom = q;
    // Mostly "=" and the quote follow the name at once (d[q + 1] is the line's or its
    // closing NUL).
    if (q + 1 < n && d[q] == '=' && d[q + 1] == '"') {
      q += 1;
    } else {
      while (q < n && d[q] == ' ') ++q;
      if (q >= n || d[q] != '=') break;
      ++q;
      while (q < n && d[q] == ' ') ++q;
      if (q >= n || d[q] != '"') break;
    }
    const size_t debut_valeur = ++q;
    bool blanc = false;
    q = guillemet_ou_entite(d, q, n, blanc);
    if (q >= n || d[q] != '"') break;
    const std::string_view nom(d + debut_nom, fin_nom - debut_nom);
    const std::string_view valeur(d + debut_valeur, q - debut_valeur);
    if (est_encoding(nom)) encodage.assign(valeur);
    if (attributs) attributs->ajouter(noms.symbole(place, nom), valeur, blanc);
    p = q + 1;
  }
  f.colonne = static_cast<int>(p) + 1;
}

// lire_attributs gathering into `attributs` when given.
std::string lire_attributs_dans(TMemoryFile& f, bool mode, Attributs* attributs) {
  std::string encodage;
  // Their room kept from one element to the next.
  static thread_local std::string nom, valeur;
  static thread_local NomsParPlace noms;
  for (size_t place = 0;; ++place) {
    if (!passer_blancs(f, mode)) break;
    attributs_sur_la_ligne(f, encodage, attributs, noms, place);
    if (!passer_blancs(f, mode)) break;
    if (fin_de_nom(car(f))) break;
    lire_attribut(f, nom, valeur, mode);
    if (est_encoding(nom)) encodage = valeur;
    if (attributs) attributs->ajouter(noms.symbole(place, nom), valeur);
  }
  return encodage;
}

// After the attributes of an element: "/>" (with an optional name that must be the
// element's) gives false, ">" true.
bool lire_fin_balise(TMemoryFile& f, const Symbole* nom, bool mode) {
  passer_blancs_requis(f, mode);
  const char c = car(f);
  if (c == '>') {
    ++f.colonne;
    return true;
  }
  if (c != '/') erreur_xml(f, "> attendu pour " + nom->nom, mode);
  ++f.colonne;
  passer_blancs_requis(f, mode);
  const std::string_view fermeture = nom_xml_vue(f);
  if (!fermeture.empty() && !egal_nom(fermeture, nom))
    erreur_xml(f, nom->nom + " ferm\xE9 par /" + std::string(fermeture), mode);
  passer_blancs_requis(f, mode);
  if (car(f) != '>') erreur_xml(f, "> attendu pour " + nom->nom, mode);
  ++f.colonne;
  return false;
}

// A new element object at the front of the list under the kind (a nil target gets a new
// object).
void ajouter_element(Alo*& cible, Symbole* genre, Alo* element) {
  if (!cible) cible = creer_objet();
  put_prop(cible, cons(element, get_prop(cible, genre)), genre);
}

// lire_element_xml without the undo bookkeeping of a whole walk.
void lire_element(TMemoryFile& f, Symbole* genre, Alo*& cible, bool mode, bool& a_contenu,
                  Symbole* nom_element) {
  // One gathering for every element read (nothing read here reads XML again).
  static thread_local Attributs attributs;
  attributs.vider();
  lire_attributs_dans(f, mode, &attributs);
  a_contenu = lire_fin_balise(f, nom_element ? nom_element : genre, mode);
  Alo* o = creer_objet();
  const uint64_t marque = internement_differe().marque();
  try {
    attributs.remplir(o, genre_reduit(genre));
  } catch (...) {
    internement_differe().retirer_depuis(marque);
    liberer(o);
    throw;
  }
  ajouter_element(cible, genre, o);
}

// "<", blanks, "/" on the current line, without moving.
bool suit_fermeture(const TMemoryFile& f) {
  if (!sur_car(f) || car(f) != '<') return false;
  const int n = fin_ligne(f);
  int c = f.colonne + 1;
  while (c <= n && f.ligne_xml[static_cast<size_t>(c - 1)] == ' ') ++c;
  return c <= n && f.ligne_xml[static_cast<size_t>(c - 1)] == '/';
}

// Text between elements carries nothing the program reads: a run of it is passed over up to
// the next tag, across lines, with one line in the report that names the element holding it
// (`dans`, when known). At the end of the text it stops there (with the mode flag, the end
// raises "EOF pendant une lecture").
[[gnu::noinline, gnu::cold]] void sauter_texte(TMemoryFile& f, bool mode, const Symbole* dans) {
  console("warning XML : texte ignor\xE9 entre les \xE9l\xE9ments" +
          (dans ? " dans " + dans->nom : std::string()) + position(f));
  for (;;) {
    if (sur_car(f)) {
      const size_t debut = static_cast<size_t>(f.colonne - 1);
      const size_t fin = static_cast<size_t>(fin_ligne(f));
      const void* q = std::memchr(f.ligne_xml + debut, '<', fin - debut);
      if (q) {
        f.colonne = static_cast<int>(static_cast<const char*>(q) - f.ligne_xml) + 1;
        return;
      }
      f.colonne = static_cast<int>(fin) + 1;
    }
    if (!passer_blancs(f, mode)) return;
  }
}

// One walk of parcourir_xml: the kinds added to the target, in order, so that a failed walk
// takes them off again.
class Parcours {
 public:
  Parcours(TMemoryFile& f, Alo* voulus, bool mode, Alo*& cible)
      : f_(f), voulus_(voulus), mode_(mode), cible_(cible) {}

  std::vector<Symbole*> ajouts;

  // Where the walk of an element stands: in its opening tag (its attributes), in its
  // content, or in the closing tag of a child whose walk ended at "</" and its name.
  enum class Place { balise, contenu, fermeture_enfant };

  // `ecrit`: the element's name as its opening tag wrote it (empty when unknown), against
  // which its closing tag is compared first. `place`: where the walk starts. True when the
  // walk ended at its closing tag's name, the ">" left to the caller.
  bool parcourir(Symbole* courant, int profondeur, int profondeur_voulue, int niveau, Place place,
                 const std::string& ecrit = std::string()) {
    if (niveau > PROFONDEUR_MAX_XML)
      erreur_xml(f_,
                 "imbrication trop profonde (plus de " + std::to_string(PROFONDEUR_MAX_XML) +
                     " niveaux) dans " + courant->nom,
                 mode_);
    // The name of the last child as written, and its symbol: siblings mostly share a name.
    std::string nom_enfant;
    Symbole* symbole_enfant = nullptr;
    for (;;) {
      passer_blancs_requis(f_, mode_);
      const char c = car(f_);
      // The ">" of a tag: the opening one of this element, or the closing one of a child
      // (a child's walk leaves it here). Neither is text.
      if (c == '>' && place != Place::contenu) {
        ++f_.colonne;
        place = Place::contenu;
        continue;
      }
      // In the content (or in what follows a child's closing name), anything but a tag is
      // text.
      if (c != '<' && place != Place::balise) {
        sauter_texte(f_, mode_, courant);
        place = Place::contenu;
        continue;
      }
      if (c == '<') {
        ++f_.colonne;
        passer_blancs_requis(f_, mode_);
        if (car(f_) == '/') {
          ++f_.colonne;
          passer_blancs_requis(f_, mode_);
          const std::string_view nom = nom_xml_vue(f_);
          if (!memes_octets(nom, ecrit) && !egal_nom(nom, courant))
            erreur_xml(f_, courant->nom + " ferm\xE9 par /" + std::string(nom), mode_);
          return true;  // the ">" is the caller's
        }
        const std::string_view nom = nom_xml_vue(f_);
        if (nom.empty())
          erreur_xml(f_, "Pas de nom de structure apr\xE8s < dans " + courant->nom, mode_);
        if (!symbole_enfant || !memes_octets(nom, nom_enfant)) {
          symbole_enfant = symbole_memorise(nom);
          nom_enfant.assign(nom);
        }
        Symbole* s = symbole_enfant;
        if (profondeur == profondeur_voulue && memq(s, voulus_)) {
          bool a_contenu = false;
          lire_element(f_, s, cible_, mode_, a_contenu, s);
          ajouts.push_back(s);
          if (a_contenu) fermer_element_voulu(s, courant);
          place = Place::contenu;
        } else {
          place =
              parcourir(s, profondeur + 1, profondeur_voulue, niveau + 1, Place::balise, nom_enfant)
                  ? Place::fermeture_enfant
                  : Place::contenu;
        }
        continue;
      }
      if (c == '/') {
        ++f_.colonne;
        passer_blancs_requis(f_, mode_);
        const std::string_view nom = nom_xml_vue(f_);
        if (!nom.empty() && !egal_nom(nom, courant))
          erreur_xml(f_, courant->nom + " ferm\xE9 par /" + std::string(nom), mode_);
        passer_blancs_requis(f_, mode_);
        if (car(f_) != '>') erreur_xml(f_, "> attendu pour " + courant->nom, mode_);
        ++f_.colonne;
        return false;
      }
      // Anything else in the opening tag is read as attributes. A character that starts no
      // attribute would leave the reader in place: refused at once.
      if (fin_de_nom(c)) erreur_xml(f_, "attribut non suivi de =", mode_);
      lire_attributs_dans(f_, mode_, nullptr);
    }
  }

 private:
  // A wanted element with content: its empty children passed over, then its closing tag.
  void fermer_element_voulu(Symbole* s, Symbole* courant) {
    sauter_elements_xml(f_, mode_, s);
    if (!passer_blancs(f_, mode_)) erreur_xml(f_, "EOF pendant une lecture", mode_);
    if (!suit_fermeture(f_))
      erreur_xml(f_, s->nom + " : suppos\xE9 non classe contient des objets", mode_);
    ++f_.colonne;
    passer_blancs_requis(f_, mode_);
    ++f_.colonne;  // the "/"
    passer_blancs_requis(f_, mode_);
    const std::string_view nom = nom_xml_vue(f_);
    if (!nom.empty() && !egal_nom(nom, s))
      erreur_xml(f_, s->nom + " ferm\xE9 par /" + std::string(nom), mode_);
    passer_blancs_requis(f_, mode_);
    if (car(f_) != '>') erreur_xml(f_, "> attendu pour " + courant->nom, mode_);
    ++f_.colonne;
  }

  TMemoryFile& f_;
  Alo* voulus_;
  bool mode_;
  Alo*& cible_;
};

// Takes off the target what a failed walk added: the front cell of the kind's list for each
// addition, latest first; a target made by the walk is freed whole.
void annuler_ajouts(Alo*& cible, Alo* cible_initiale, const std::vector<Symbole*>& ajouts) {
  if (!cible) return;
  if (!cible_initiale) {
    liberer(cible);
    cible = nullptr;
    return;
  }
  for (auto it = ajouts.rbegin(); it != ajouts.rend(); ++it) {
    Alo* l = get_prop(cible, *it);
    if (!consp(l)) continue;
    put_prop(cible, cdr(l), *it);
  }
}

// The alternative encoding named by alt_encoding="..." in a comment of the prolog, from the
// current position up to the first element.
std::string chercher_alternatif(const TMemoryFile& f) {
  static const std::string marque = "alt_encoding=\"";
  bool dans_commentaire = false;
  std::string trouve;
  // True when the scan is over (found, or the prolog ended).
  auto examiner = [&](std::string_view l) {
    size_t i = 0;
    while (i < l.size()) {
      if (dans_commentaire) {
        const size_t fin = l.find("-->", i);
        const std::string_view corps =
            l.substr(i, fin == std::string_view::npos ? std::string_view::npos : fin - i);
        const size_t a = corps.find(marque);
        if (a != std::string_view::npos) {
          const size_t debut = a + marque.size();
          const size_t q = corps.find('"', debut);
          if (q != std::string_view::npos) {
            trouve = std::string(corps.substr(debut, q - debut));
            return true;
          }
        }
        if (fin == std::string_view::npos) return false;
        dans_commentaire = false;
        i = fin + 3;
      } else {
        const size_t lt = l.find('<', i);
        if (lt == std::string_view::npos) return false;
        if (l.compare(lt, 4, "<!--") == 0) {
          dans_commentaire = true;
          i = lt + 4;
        } else if (l.compare(lt, 2, "<!") == 0 || l.compare(lt, 2, "<?") == 0) {
          i = lt + 2;
        } else {
          return true;
        }
      }
    }
    return false;
  };
  if (!a_la_fin(f) && f.colonne >= 1 && static_cast<size_t>(f.colonne) <= f.taille_xml + 1) {
    if (examiner(ligne(f).substr(static_cast<size_t>(f.colonne - 1)))) return trouve;
  }
  for (size_t i = static_cast<size_t>(f.ligne_suivante < 0 ? 0 : f.ligne_suivante);
       i < f.lignes.size(); ++i)
    if (examiner(f.lignes.vue(i))) return trouve;
  return trouve;
}

}  // namespace

std::string lire_nom_xml(TMemoryFile& f) {
  const LectureXml lecture(f);
  return std::string(nom_xml_vue(f));
}

void lire_attribut(TMemoryFile& f, std::string& nom, std::string& valeur, bool mode) {
  const LectureXml lecture(f);
  nom.assign(nom_xml_vue(f));
  if (!passer_blancs(f, mode) || car(f) != '=') erreur_xml(f, "attribut non suivi de =", mode);
  ++f.colonne;
  if (!passer_blancs(f, mode) || car(f) != '"')
    erreur_xml(f,
               "valeur ne commen\xE7"
               "ant pas par \"",
               mode);
  ++f.colonne;
  lire_valeur_dans(f, mode, valeur);
  // Most values hold no entity: they are kept as read, without a decoded copy.
  if (contient(valeur, '&')) valeur = decoder_entites_xml(valeur);
}

std::string lire_attributs(TMemoryFile& f, bool mode, Alo* objet, bool reduire) {
  const LectureXml lecture(f);
  if (!objet) return lire_attributs_dans(f, mode, nullptr);
  Attributs attributs;
  const std::string encodage = lire_attributs_dans(f, mode, &attributs);
  attributs.remplir(objet, reduire);
  return encodage;
}

std::string lire_valeur_attribut(TMemoryFile& f, bool mode) {
  const LectureXml lecture(f);
  std::string valeur;
  lire_valeur_dans(f, mode, valeur);
  return valeur;
}

namespace {

void lire_valeur_dans(TMemoryFile& f, bool mode, std::string& valeur) {
  valeur.clear();
  bool suite = false;
  for (;;) {
    if (a_la_fin(f))
      erreur_xml(f,
                 "chaine non termin\xE9"
                 "e",
                 mode);
    const char* const d = f.ligne_xml;
    const int n = fin_ligne(f);
    const size_t debut = static_cast<size_t>(f.colonne < 1 ? 0 : f.colonne - 1);
    const size_t fin = static_cast<size_t>(n);
    if (debut < fin) {
      // Values are mostly short: their first bytes are looked at one by one, the rest of a
      // long one searched at once.
      size_t p = debut;
      const size_t court = std::min(fin, debut + 32);
      while (p < court && d[p] != '"') ++p;
      if (p == court && p < fin) {
        const void* q = std::memchr(d + p, '"', fin - p);
        p = q ? static_cast<size_t>(static_cast<const char*>(q) - d) : fin;
      }
      if (p < fin) {
        valeur.append(d + debut, p - debut);
        f.colonne = static_cast<int>(p) + 2;
        break;
      }
      valeur.append(d + debut, fin - debut);
    }
    // The value goes on at the next line, joined with nothing between.
    f.LigneSuivanteXml(false);
    suite = true;
  }
  if (suite) oter_commentaires_reste(f);
}

}  // namespace

std::string decoder_entites_xml(std::string_view v) {
  size_t i = v.find('&');
  if (i == std::string_view::npos) return std::string(v);
  std::string r;
  r.reserve(v.size());
  r.append(v.data(), i);
  std::string codage;  // the text's code page, looked up at the first reference
  while (i < v.size()) {
    const size_t amp = v.find('&', i);
    if (amp == std::string_view::npos) {
      r.append(v.data() + i, v.size() - i);
      break;
    }
    r.append(v.data() + i, amp - i);
    const std::string_view reste = v.substr(amp + 1);
    struct Nomme {
      const char* texte;
      char car;
    };
    static constexpr Nomme nommes[] = {
        {"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    bool fait = false;
    for (const Nomme& e : nommes) {
      const size_t n = std::strlen(e.texte);
      if (reste.substr(0, n) == e.texte) {
        r += e.car;
        i = amp + 1 + n;
        fait = true;
        break;
      }
    }
    if (!fait && !reste.empty() && reste[0] == '#') {
      // &#N; or &#xH;: any code point of Unicode but 0 and the surrogates.
      const bool hexa = reste.size() > 1 && (reste[1] == 'x' || reste[1] == 'X');
      size_t k = hexa ? 2 : 1;
      const size_t debut = k;
      uint32_t point = 0;
      bool trop_grand = false;
      for (; k < reste.size(); ++k) {
        const char c = reste[k];
        int chiffre;
        if (c >= '0' && c <= '9')
          chiffre = c - '0';
        else if (hexa && c >= 'a' && c <= 'f')
          chiffre = c - 'a' + 10;
        else if (hexa && c >= 'A' && c <= 'F')
          chiffre = c - 'A' + 10;
        else
          break;
        point = point * (hexa ? 16 : 10) + static_cast<uint32_t>(chiffre);
        if (point > 0x10FFFF) trop_grand = true;
        if (trop_grand) point = 0x110000;
      }
      if (k > debut && k < reste.size() && reste[k] == ';' && !trop_grand && point != 0 &&
          !(point >= 0xD800 && point <= 0xDFFF)) {
        if (point < 0x80) {
          r += static_cast<char>(point);
        } else {
          if (codage.empty()) codage = codage_texte_xml();
          r += point_en_codage(point, codage);
        }
        i = amp + 1 + k + 1;
        fait = true;
      }
    }
    if (!fait) {
      // Any other entity stays as written.
      r += '&';
      i = amp + 1;
    }
  }
  return r;
}

void lire_balise_vide(TMemoryFile& f, bool mode, Symbole* parent) {
  const LectureXml lecture(f);
  if (!sur_car(f) || car(f) != '<')
    erreur_lecture_xml(f, "Objet se terminant pas /> attendu et non obtenu");
  ++f.colonne;
  passer_blancs_requis(f, mode);
  lire_nom_xml(f);
  passer_blancs_requis(f, mode);
  lire_attributs_dans(f, mode, nullptr);
  passer_blancs_requis(f, mode);
  if (car(f) == '/' && car_suivant(f) == '>') {
    f.colonne += 2;
  } else if (car(f) == '>' && parent) {
    erreur_lecture_xml(f, parent->nom + " : suppos\xE9 non classe contient des objets");
  } else {
    erreur_lecture_xml(f, "Objet se terminant pas /> attendu et non obtenu");
  }
  passer_blancs(f, mode);
}

void sauter_elements_xml(TMemoryFile& f, bool mode, Symbole* parent) {
  const LectureXml lecture(f);
  for (;;) {
    if (!passer_blancs(f, mode)) return;
    if (car(f) != '<') {
      sauter_texte(f, mode, parent);
      continue;
    }
    if (suit_fermeture(f)) return;
    lire_balise_vide(f, mode, parent);
  }
}

// ---------------------------------------------------------------------------------------
// The reading operations

void lire_entete_xml(TMemoryFile& f, std::string& erreur, bool mode) {
  const LectureXml lecture(f);
  erreur.clear();
  etat_xml().codage_texte.clear();
  etat_xml().alternatif.clear();
  if (!passer_blancs(f, mode)) {
    erreur = "First line does not contain <?xml";
    return;
  }
  if (ligne(f).compare(static_cast<size_t>(f.colonne - 1), 3, "\xEF\xBB\xBF") == 0) f.colonne += 3;
  const size_t debut = static_cast<size_t>(f.colonne - 1);
  const size_t p = ligne(f).find("<?xml", debut);
  if (p == std::string_view::npos || p + 5 > static_cast<size_t>(fin_ligne(f))) {
    erreur = "First line does not contain <?xml";
    return;
  }
  f.colonne = static_cast<int>(p) + 6;
  std::string codage = minuscule_trim(lire_attributs_dans(f, mode, nullptr));
  if (codage == "utf8") codage = "utf-8";
  etat_xml().encodage = codage;
  if (!passer_blancs(f, mode) || car(f) != '?' || car_suivant(f) != '>') {
    erreur = "<?xml is not terminated by ?>";
    return;
  }
  f.colonne += 2;
  if (codage == "utf-8") convertir_encodage(f, erreur);
  noter_alternatif(f);
}

void lire_doctype(TMemoryFile& f, Symbole*& nom, std::string& erreur, bool mode) {
  const LectureXml lecture(f);
  nom = nullptr;
  erreur.clear();
  static const char* const marque = "<!DOCTYPE";
  bool present = passer_blancs(f, mode) && f.colonne + 8 <= fin_ligne(f);
  for (int k = 0; present && k < 9; ++k) {
    const char c = f.ligne_xml[static_cast<size_t>(f.colonne - 1 + k)];
    if (majuscule_car(c) != marque[k]) present = false;
  }
  if (!present) {
    erreur = "There is no <!DOCTYPE";
    return;
  }
  f.colonne += 9;
  passer_blancs(f, mode);
  const std::string n = lire_nom_xml(f);
  if (n.empty()) {
    erreur = "There is no <!DOCTYPE";
    return;
  }
  nom = StrToSym(n);
  lire_attributs_dans(f, mode, nullptr);
  if (!passer_blancs(f, mode) || car(f) != '>') erreur_xml(f, "<!DOCTYPE is not closed", mode);
  ++f.colonne;
  noter_alternatif(f);
}

void OuvrirStructureXML(TMemoryFile& f, Symbole*& racine, bool mode) {
  const LectureXml lecture(f);
  racine = nullptr;
  if (!passer_blancs(f, mode) || car(f) != '<') erreur_xml(f, "OuvrirStructureXML, pas de <", mode);
  ++f.colonne;
  if (passer_blancs(f, mode) && car(f) == '/') erreur_xml(f, "OuvrirStructureXML, on a </", mode);
  const std::string nom = lire_nom_xml(f);
  if (nom.empty()) erreur_xml(f, "OuvrirStructureXML, pas de nom de structure apr\xE8s <", mode);
  racine = StrToSym(nom);
}

void lire_element_xml(TMemoryFile& f, Symbole* genre, Alo*& cible, bool mode, bool& a_contenu,
                      Symbole* nom_element) {
  const LectureXml lecture(f);
  lire_element(f, genre, cible, mode, a_contenu, nom_element);
}

void parcourir_xml(TMemoryFile& f, Symbole* courant, Alo* voulus, bool mode, Alo*& cible,
                   int profondeur, int profondeur_voulue) {
  const LectureXml lecture(f);
  Alo* const cible_initiale = cible;
  Parcours parcours(f, voulus, mode, cible);
  InternementDiffere& differe = internement_differe();
  differe.ouvrir();
  try {
    // The caller has read the current element's opening tag: the walk is in its content.
    parcours.parcourir(courant, profondeur, profondeur_voulue, 0, Parcours::Place::contenu);
    differe.fermer();
  } catch (...) {
    // The elements read so far get their values before they are taken off again.
    try {
      differe.fermer();
    } catch (...) {
      noter_exception_avalee("parcourir_xml: interning the values of a failed walk");
    }
    annuler_ajouts(cible, cible_initiale, parcours.ajouts);
    noter_alternatif(f);
    throw;
  }
  noter_alternatif(f);
}

Alo* lire_document_xml(TMemoryFile& f, Symbole* genre_racine, Alo* voulus, bool mode,
                       Symbole** racine, Symbole** doctype, int profondeur_voulue) {
  const LectureXml lecture(f);
  std::string erreur;
  lire_entete_xml(f, erreur, mode);
  if (!erreur.empty()) lever_erreur(erreur, mode);
  Symbole* type = nullptr;
  lire_doctype(f, type, erreur, mode);  // the document type is optional here
  Symbole* nom_racine = nullptr;
  OuvrirStructureXML(f, nom_racine, mode);
  Alo* cible = nullptr;
  try {
    bool a_contenu = false;
    if (genre_racine) {
      lire_element(f, genre_racine, cible, mode, a_contenu, nom_racine);
    } else {
      lire_attributs_dans(f, mode, nullptr);
      a_contenu = lire_fin_balise(f, nom_racine, mode);
    }
    if (a_contenu) parcourir_xml(f, nom_racine, voulus, mode, cible, 1, profondeur_voulue);
  } catch (...) {
    if (cible) liberer(cible);
    throw;
  }
  if (racine) *racine = nom_racine;
  if (doctype) *doctype = type;
  return cible;
}

// ---------------------------------------------------------------------------------------
// Object inside an attribute

void objetToXML(Alo* objet, std::string& texte) {
  verif_objet("objetToXML", objet);
  const std::string lisible = AloToStrOpt("R", objet);
  std::string r = "objet=\"";
  r.reserve(lisible.size() + 16);
  for (const char c : lisible) {
    switch (c) {
      case '"':
        r += "|\xA7|";
        break;
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      default:
        r += c;
    }
  }
  r += "\" ";
  texte = std::move(r);
}

Alo* XMLToObjet(Alo* element) {
  static Symbole* const cle = StrToSym("objet");
  std::string t = AloToTexte(get_prop(element, cle));
  std::string r;
  r.reserve(t.size());
  for (size_t i = 0; i < t.size();) {
    if (t.compare(i, 3, "|\xA7|") == 0) {
      r += '"';
      i += 3;
    } else {
      r += t[i++];
    }
  }
  return StrToAlo(r);
}

// ---------------------------------------------------------------------------------------
// Encoding conversion

void choisir_encodage(std::string& nom) {
  nom.clear();
  information(texte("conv_utf8_vers") + " ...");
  std::vector<std::string> lignes;
  for (const Codage& c : codages_connus()) {
    if (c.numero == CHARSET_DEFAUT) continue;
    if (lignes.empty())
      lignes.push_back(c.libelle +
                       " : English, Fran\xE7"
                       "ais...  (" +
                       c.nom + ")");
    else
      lignes.push_back(c.libelle + " (" + c.nom + ")");
  }
  const std::optional<int> choix = choix_parmi("&ENCODING", lignes, 0);
  if (!choix || *choix < 0 || static_cast<size_t>(*choix) >= lignes.size()) return;
  if (*choix == 0) {
    nom = "iso-8859-1";
    return;
  }
  const std::string& l = lignes[static_cast<size_t>(*choix)];
  const size_t ouvre = l.rfind('(');
  const size_t ferme = l.rfind(')');
  if (ouvre != std::string::npos && ferme != std::string::npos && ferme > ouvre)
    nom = l.substr(ouvre + 1, ferme - ouvre - 1);
}

namespace {

// Converts the bytes [debut, n) of d out of UTF-8, in place: the ASCII stays as it is and
// each run of other bytes is converted on its own (the conversion reads each character
// apart, so the result is the conversion of the whole). A file on one line holds its whole
// document there: no second copy of it is made while the text shrinks or keeps its length.
// The new length; when a run grows past what was read, the bytes converted so far (up to
// `ecrit`, returned) stay and `lu` tells where the unconverted rest begins, with the growing
// run in `surplus`. Nullopt when the encoding is unavailable (nothing changed).
struct Conversion {
  size_t ecrit;
  size_t lu;
  std::optional<std::string> surplus;  // set when the text grows
};
std::optional<Conversion> convertir_sur_place(char* d, size_t n, size_t debut,
                                              const std::string& cible) {
  size_t lu = debut;     // next byte read
  size_t ecrit = debut;  // next byte written (never past lu)
  for (;;) {
    const size_t fin_ascii = premier_non_ascii(std::string_view(d, n), lu);
    if (ecrit != lu) std::memmove(d + ecrit, d + lu, fin_ascii - lu);
    ecrit += fin_ascii - lu;
    lu = fin_ascii;
    if (lu >= n) break;
    size_t fin_run = lu;
    while (fin_run < n && static_cast<unsigned char>(d[fin_run]) >= 0x80) ++fin_run;
    auto converti = utf8_vers_codage_souple(std::string_view(d + lu, fin_run - lu), cible);
    if (!converti) {
      if (ecrit != debut) throw erreur_gene("conversion");  // cannot happen past the first run
      return std::nullopt;
    }
    if (ecrit + converti->size() > fin_run) return Conversion{ecrit, fin_run, std::move(converti)};
    std::memcpy(d + ecrit, converti->data(), converti->size());
    ecrit += converti->size();
    lu = fin_run;
  }
  return Conversion{ecrit, n, std::nullopt};
}

// The line from the position on converted in place; a text that grows has its rest converted
// whole into a new text. False when the encoding is unavailable (the line is then as it was).
// The end of a conversion whose text grows: the bytes converted so far, the growing run,
// then the rest converted whole.
void finir_en_grandissant(std::string& l, const Conversion& c, const std::string& cible) {
  auto reste = utf8_vers_codage_souple(std::string_view(l).substr(c.lu), cible);
  if (!reste) throw erreur_gene("conversion");
  l.resize(c.ecrit);
  l += *c.surplus;
  l += *reste;
}

bool convertir_reste_sur_place(std::string& l, size_t debut, const std::string& cible) {
  auto c = convertir_sur_place(l.data(), l.size(), debut, cible);
  if (!c) return false;
  if (c->surplus)
    finir_en_grandissant(l, *c, cible);
  else
    l.resize(c->ecrit);
  return true;
}

// The line i of the file converted: in its place in the loaded text while it shrinks or
// keeps its length; a line that grows (a transliteration longer than its UTF-8) becomes a
// string, as the lines then all do.
void convertir_ligne(LignesFichier& lignes, size_t i, const std::string& cible) {
  const size_t n = lignes.vue(i).size();
  auto c = convertir_sur_place(lignes.octets(i), n, 0, cible);
  if (!c) return;
  if (c->surplus)
    finir_en_grandissant(lignes[i], *c, cible);
  else
    lignes.raccourcir(i, c->ecrit);
}

}  // namespace

void convertir_encodage(TMemoryFile& f, std::string& erreur) {
  const LectureXml lecture(f);
  erreur.clear();
  if (f.encodage_alternatif.empty()) f.encodage_alternatif = chercher_alternatif(f);
  std::string cible;
  const std::string alternatif = f.encodage_alternatif;
  if (!alternatif.empty()) {
    int numero;
    std::string libelle;
    chercher_codage(alternatif, numero, libelle);
    if (numero != CHARSET_INCONNU && numero != 0 && numero != CHARSET_DEFAUT) {
      if (question(texte("conv_utf8_vers") + " " + libelle + " (" + alternatif + ")", true))
        cible = alternatif;
    }
  }
  if (cible.empty()) choisir_encodage(cible);
  if (cible.empty()) {
    erreur = "annuler";
    return;
  }
  if (!codage_disponible(cible)) {
    erreur = "conversion";
    return;
  }
  // The rest of the current line (a file on one line holds its whole content there), then
  // every following line, each converted in place: line numbers of later errors stay true
  // and values split over lines still join with nothing between.
  // The current line is converted in ligne_courante (and a line that grows turns the loaded
  // text into strings, where no line may be looked at in its place any more).
  f.FixerLigneXml();
  const size_t debut = f.colonne < 1 ? 0 : static_cast<size_t>(f.colonne - 1);
  if (!f.a_la_fin() && debut < f.ligne_courante.size()) {
    const bool converti = convertir_reste_sur_place(f.ligne_courante, debut, cible);
    f.FixerLigneXml();
    if (!converti) {
      erreur = "conversion";
      return;
    }
    f.longueur = static_cast<int>(f.ligne_courante.size());
  }
  // Only the lines that hold a byte above 127 have anything to convert.
  for (size_t i = f.lignes.prochaine_non_ascii(
           static_cast<size_t>(f.ligne_suivante < 0 ? 0 : f.ligne_suivante));
       i < f.lignes.size(); i = f.lignes.prochaine_non_ascii(i + 1)) {
    convertir_ligne(f.lignes, i, cible);
  }
  etat_xml().codage_texte = cible;
  if (cible != "iso-8859-1") etat_xml().encodage = cible;
}

std::string nom_fichier_converti(const std::string& chemin, const std::string& codage) {
  size_t separateur = chemin.find_last_of("/\\");
  const size_t debut_nom = separateur == std::string::npos ? 0 : separateur + 1;
  const size_t point = chemin.rfind('.');
  if (point == std::string::npos || point < debut_nom) return std::string();
  return chemin.substr(0, point) + "_" + codage + chemin.substr(point);
}

void convertir_fichier_utf8() {
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::ouvrir;
  d.titre = "Fichier UTF-8 \xE0 convertir";
  d.filtre = "texte|*.txt|tous|*.*";
  const std::optional<std::string> chemin = choisir_nom_fichier(d);
  if (!chemin || chemin->empty()) return;
  std::string contenu;
  {
    std::ifstream fichier(*chemin, std::ios::binary);
    std::ostringstream s;
    if (fichier) s << fichier.rdbuf();
    if (!fichier || fichier.bad()) {
      montrer_attention("Erreur lecture");
      return;
    }
    contenu = s.str();
  }
  std::string codage;
  choisir_encodage(codage);
  if (codage.empty()) return;
  if (contenu.compare(0, 3, "\xEF\xBB\xBF") == 0) contenu.erase(0, 3);
  const std::optional<std::string> converti = utf8_vers_codage_souple(contenu, codage);
  if (!converti) {
    montrer_attention("Erreur");
    return;
  }
  const std::string sortie = nom_fichier_converti(*chemin, codage);
  if (sortie.empty()) {
    montrer_attention("Erreur chemin");
    return;
  }
  if (!ecrire_fichier_sur(sortie, *converti)) montrer_attention("Erreur");
}

}  // namespace valdore
