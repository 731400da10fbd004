#include "lang/memory_file.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/scrambler.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "platform/os.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace valdore {

namespace {

RolesPosteFichiers& roles() {
  static RolesPosteFichiers r;
  return r;
}

bool auxiliaire_ou_diapo() { return roles().auxiliaire_ou_diapo && roles().auxiliaire_ou_diapo(); }
bool mode_diapo() { return roles().mode_diapo && roles().mode_diapo(); }

// The option descri_from_app of the options object: on unless it holds faux.
bool descri_from_app() {
  try {
    return AloToBool(get_prop(StrToSym("options"), StrToSym("descri_from_app")));
  } catch (...) {
    return true;
  }
}

void ajouter_lignes_texte(std::vector<std::string>& lignes, const char* texte) {
  // The built-in definition texts are UTF-8 in the sources; the program reads its code page.
  const std::string t = utf8_en_ansi_si(texte, true);
  size_t debut = 0;
  while (debut <= t.size()) {
    size_t fin = t.find('\n', debut);
    if (fin == std::string::npos) {
      if (debut < t.size()) lignes.push_back(t.substr(debut));
      break;
    }
    std::string l = t.substr(debut, fin - debut);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lignes.push_back(std::move(l));
    debut = fin + 1;
  }
}

// The files served from built-in texts instead of the disk (the dictionary installs the
// two schema files), while descri_from_app is on.
std::function<bool(const std::string&, std::vector<std::string>&)>& source_integree() {
  static std::function<bool(const std::string&, std::vector<std::string>&)> f;
  return f;
}

bool charger_schema_integre(TMemoryFile& f) {
  if (!descri_from_app() || !source_integree()) return false;
  return source_integree()(f.nom_fichier, f.lignes.vecteur());
}

void ligne_description(const std::string& nom) {
  const std::string d = description_fichier(nom);
  if (!d.empty()) console("  >>> " + d);
}

// The file name as a message argument, freed after use when texts are not interned.
class NomEnArgument {
 public:
  explicit NomEnArgument(const std::string& nom) : v_(StrToChaine(nom)) {}
  ~NomEnArgument() { liberer(v_); }
  NomEnArgument(const NomEnArgument&) = delete;
  NomEnArgument& operator=(const NomEnArgument&) = delete;
  Alo* valeur() const { return v_; }

 private:
  Alo* v_;
};

// The characters the line feeder looks at: control characters, double quotes and the
// starts of comments.
struct TableFeeder {
  bool t[256] = {};
  constexpr TableFeeder() {
    for (int c = 0; c < 32; ++c) t[c] = true;
    t[static_cast<unsigned char>('"')] = t[static_cast<unsigned char>(';')] =
        t[static_cast<unsigned char>('<')] = true;
  }
};
constexpr TableFeeder TABLE_FEEDER;
inline bool car_a_examiner(char c) { return TABLE_FEEDER.t[static_cast<unsigned char>(c)]; }

// The first non-blank of a line that holds neither a control character nor the start of a
// comment (";" when it ends the line, "!" when XML comments are removed: every "<!--" holds
// one); the line's length when it is all blanks; npos for any other line, which the line
// feeder then looks at the whole way. Read only, sixteen bytes at a time. With `copie`, a
// control character is no obstacle: the line is copied there with blanks in their place
// (tabs, mostly), and the first non-blank is that of the copy (npos leaves it partly written).
size_t premier_de_ligne_simple(std::string_view s, bool pv, bool xml, char* copie = nullptr) {
  const size_t n = s.size();
  const char* const p = s.data();
  size_t premier = n;
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    // A NUL stands for a test that is off: it is a control character, found anyway (and
    // with a copy, sent the whole way, where the feeder's walk makes it a blank).
    const __m128i point_virgule = _mm_set1_epi8(pv ? ';' : '\0');
    const __m128i exclamation = _mm_set1_epi8(xml ? '!' : '\0');
    const __m128i blanc = _mm_set1_epi8(' ');
    for (;; i += 16) {
      // The last block is the line's last sixteen bytes, some of them seen already.
      const size_t base = i + 16 <= n ? i : n - 16;
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + base));
      __m128i refus =
          _mm_or_si128(_mm_cmpeq_epi8(v, point_virgule), _mm_cmpeq_epi8(v, exclamation));
      if (copie) {
        v = _mm_max_epu8(v, blanc);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(copie + base), v);
      } else {
        refus = _mm_or_si128(refus, _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v));
      }
      if (_mm_movemask_epi8(refus)) return std::string_view::npos;
      if (premier == n) {
        const unsigned autres =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blanc))) & 0xFFFFu;
        if (autres) premier = base + static_cast<size_t>(__builtin_ctz(autres));
      }
      if (base + 16 >= n) return premier;
    }
  }
#endif
  for (; i < n; ++i) {
    char c = p[i];
    if ((pv && c == ';') || (xml && c == '!')) return std::string_view::npos;
    if (static_cast<unsigned char>(c) < 32) {
      if (!copie) return std::string_view::npos;
      c = ' ';
    }
    if (copie) copie[i] = c;
    if (premier == n && c != ' ') premier = i;
  }
  return premier;
}

// The room of the last text block given back, and of the last bounds of its lines, kept
// for the next load (up to a few megabytes): a file of megabytes is not given fresh memory,
// page by page, at every load.
template <class Contenant>
Contenant& reserve_de() {
  static thread_local Contenant t;
  return t;
}
constexpr size_t RESERVE_MAX = 8u << 20;

// The reserve's room, with its content (reading a file over a text's bytes sets no byte
// twice; bounds are cleared by their taker).
template <class Contenant>
Contenant prendre_reserve() {
  Contenant t;
  t.swap(reserve_de<Contenant>());
  return t;
}

// A text's or bounds' room given back to the reserve when it is larger than the reserve's
// and not too large; the container is left empty either way.
template <class Contenant>
void rendre_a_la_reserve(Contenant& t) {
  if (t.capacity() == 0) return;
  Contenant& reserve = reserve_de<Contenant>();
  if (t.capacity() * sizeof(typename Contenant::value_type) <= RESERVE_MAX &&
      t.capacity() > reserve.capacity())
    reserve.swap(t);
  Contenant().swap(t);
}

// The bounds of the lines of a text cut at CR LF, LF or CR, the ends found sixteen bytes at
// a time: every CR or LF ends a line, except the LF of a CR LF. With them, for each line,
// whether it holds no other control character nor "!" (LignesFichier::ordinaire).
void bornes_des_lignes(const char* t, size_t n, std::vector<LignesFichier::Borne>& bornes,
                       std::vector<uint8_t>& ordinaires) {
  size_t debut = 0;
  bool special = false;  // the line being cut holds such a character
  auto fin_en = [&](size_t q) {
    if (t[q] == '\n' && q > 0 && t[q - 1] == '\r' && debut == q) {
      debut = q + 1;
      return;
    }
    bornes.push_back({static_cast<uint32_t>(debut), static_cast<uint32_t>(q - debut)});
    ordinaires.push_back(special ? 0 : 1);
    special = false;
    debut = q + 1;
  };
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    // Control characters (line ends among them) and "!".
    const auto speciaux_de = [&] {
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('!')))));
    };
    const auto fins = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    if (!fins) {
      // Within a line: nothing more to learn once the line is marked.
      if (!special && speciaux_de()) special = true;
      continue;
    }
    const unsigned speciaux = speciaux_de() & ~fins;
    if (!speciaux) {
      for (unsigned m = fins; m; m &= m - 1) fin_en(i + static_cast<size_t>(__builtin_ctz(m)));
      continue;
    }
    // The others before each line end mark the line it ends; those after the last, the
    // line that goes on.
    unsigned autres = speciaux;
    for (unsigned m = fins; m; m &= m - 1) {
      const unsigned fin = m & (0u - m);
      if (autres & (fin - 1)) special = true;
      autres &= ~((fin << 1) - 1);
      fin_en(i + static_cast<size_t>(__builtin_ctz(m)));
    }
    if (autres) special = true;
  }
#endif
  for (; i < n; ++i) {
    const char c = t[i];
    if (c == '\n' || c == '\r')
      fin_en(i);
    else if (static_cast<unsigned char>(c) < 32 || c == '!')
      special = true;
  }
  if (debut < n) {
    bornes.push_back({static_cast<uint32_t>(debut), static_cast<uint32_t>(n - debut)});
    ordinaires.push_back(special ? 0 : 1);
  }
}

// The first place of the line that is not a blank, its length when there is none.
size_t premier_non_blanc(std::string_view s) {
  const size_t n = s.size();
  const char* const p = s.data();
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned autres =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')))) & 0xFFFFu;
    if (autres) return i + static_cast<size_t>(__builtin_ctz(autres));
  }
#endif
  while (i < n && p[i] == ' ') ++i;
  return i;
}

}  // namespace

// ---------------------------------------------------------------- LignesFichier

LignesFichier::~LignesFichier() { rendre_bloc(); }

LignesFichier& LignesFichier::operator=(std::vector<std::string> lignes) {
  rendre_bloc();
  lignes_ = std::move(lignes);
  return *this;
}

void LignesFichier::rendre_bloc() const {
  if (bloc_) {
    bloc_ = false;
    rendre_a_la_reserve(bornes_);
  }
  rendre_a_la_reserve(texte_);
  rendre_a_la_reserve(ordinaires_);
}

void LignesFichier::materialiser() const {
  if (!bloc_) return;
  std::vector<std::string> l;
  l.reserve(bornes_.size());
  for (size_t i = 0; i < bornes_.size(); ++i) l.emplace_back(vue(i));
  lignes_ = std::move(l);
  rendre_bloc();
}

void LignesFichier::clear() {
  rendre_bloc();
  lignes_.clear();
}

void LignesFichier::retirer_premiere() {
  if (bloc_) {
    if (!bornes_.empty()) bornes_.erase(bornes_.begin());
    if (!ordinaires_.empty()) ordinaires_.erase(ordinaires_.begin());
  } else if (!lignes_.empty()) {
    lignes_.erase(lignes_.begin());
  }
}

size_t LignesFichier::prochaine_non_ascii(size_t i) const {
  if (!bloc_) {
    for (; i < lignes_.size(); ++i)
      if (premier_non_ascii(lignes_[i], 0) < lignes_[i].size()) return i;
    return lignes_.size();
  }
  // The lines lie in the block in order, separated by their line ends (ASCII): the first
  // byte above 127 from line i on is searched in the whole rest of the block, then the
  // line it belongs to is found by its start. A byte past the end of its line (the old tail
  // of a line shortened in its place) belongs to none: the search goes on at the next line.
  const size_t n = bornes_.size();
  while (i < n) {
    const size_t p = premier_non_ascii(texte_, bornes_[i].debut);
    if (p >= texte_.size()) return n;
    const auto suivante =
        std::upper_bound(bornes_.begin() + static_cast<std::ptrdiff_t>(i), bornes_.end(), p,
                         [](size_t position, const Borne& b) { return position < b.debut; });
    const auto j = static_cast<size_t>(suivante - bornes_.begin()) - 1;
    if (p < size_t{bornes_[j].debut} + bornes_[j].longueur) return j;
    i = j + 1;
  }
  return n;
}

void LignesFichier::adopter(std::string texte, std::vector<Borne> bornes,
                            std::vector<uint8_t> ordinaires) {
  rendre_bloc();
  ordinaires_ = std::move(ordinaires);
  lignes_.clear();
  texte_ = std::move(texte);
  bornes_ = std::move(bornes);
  bloc_ = true;
}

void installer_roles_poste_fichiers(RolesPosteFichiers r) {
  noter_couture("installer_roles_poste_fichiers", r.auxiliaire_ou_diapo || r.mode_diapo,
                membres_vides({{"auxiliaire_ou_diapo", static_cast<bool>(r.auxiliaire_ou_diapo)},
                               {"mode_diapo", static_cast<bool>(r.mode_diapo)}}));
  roles() = std::move(r);
}

RolesPosteFichiers roles_poste_fichiers_installes() { return roles(); }

// ---------------------------------------------------------------- TMemoryFile

TMemoryFile::TMemoryFile(std::string nom, char m) : nom_fichier(std::move(nom)) {
  Init();
  mode = m;
}

TMemoryFile* TMemoryFile::Create(const std::string& nom) { return new TMemoryFile(nom); }

TMemoryFile* TMemoryFile::CreateMode(const std::string& nom, char m) {
  return new TMemoryFile(nom, m);
}

void TMemoryFile::Liberer(TMemoryFile*& f) {
  try {
    delete f;
  } catch (...) {
    console("ERROR liberer sur MemoryFile");
  }
  f = nullptr;
}

void TMemoryFile::Init() {
  lignes = std::vector<std::string>();
  ligne_suivante = 0;
  ligne_courante.clear();
  colonne = 1;
  longueur = 0;
  mode = '?';
  position_cle = 1;
  numero_ligne = 0;
  xml_en_place = false;
  ligne_xml = ligne_courante.data();
  taille_xml = 0;
}

bool TMemoryFile::Charger(bool rapport) {
  try {
    if (charger_schema_integre(*this)) return true;
  } catch (...) {
    // The built-in texts are not available: read the disk as usual.
    noter_exception_avalee(
        "TMemoryFile::Charger: the built-in schema text (the disk is read instead)");
  }
  // The name may differ in case from the file's (folders copied from other systems).
  std::string chemin;
  try {
    chemin = trouver_fichier(nom_fichier);
    if (!chemin.empty() && !fichier_existe(chemin)) chemin.clear();
  } catch (...) {
    chemin.clear();
  }
  if (chemin.empty()) {
    if (rapport && !mode_diapo() && nom_fichier.find("assistant.txt") == std::string::npos) {
      try {
        const NomEnArgument nom(nom_fichier);
        tracer("ERROR: " + message("fic_existe_pas", nom.valeur()));
        ligne_description(nom_fichier);
      } catch (...) {
        noter_exception_avalee("TMemoryFile::Charger: reporting a missing file");
      }
    }
    return false;
  }
  mode = '?';
  position_cle = 1;
  try {
    FichierTexte fichier;
    ouvrir_lecture(fichier, chemin);
    // The whole file in one read, then cut at CR LF, LF or CR: a memory file holds every
    // line, whatever its length (a document on one line, as interchange files often are,
    // is one line).
    std::string contenu = prendre_reserve<std::string>();
    fichier.lire_reste_dans(contenu);
    const std::string cle = cle_principale();
    const char* const p = contenu.data();
    auto bornes = prendre_reserve<std::vector<LignesFichier::Borne>>();
    bornes.clear();
    auto ordinaires = prendre_reserve<std::vector<uint8_t>>();
    ordinaires.clear();
    if (contenu.size() >= (uint64_t{1} << 32)) throw erreur_gene("file too large");
    bornes_des_lignes(p, contenu.size(), bornes, ordinaires);
    // A scrambled file (its first line begins with "!") is decoded line by line into strings,
    // and so are lines added to lines already there; any other file keeps its text as read.
    const bool brouillee = !contenu.empty() && p[0] == '!';
    if (!brouillee && lignes.empty()) {
      if (!bornes.empty()) mode = '0';
      lignes.adopter(std::move(contenu), std::move(bornes), std::move(ordinaires));
    } else {
      std::vector<std::string>& l = lignes.vecteur();
      l.reserve(l.size() + bornes.size());
      for (const LignesFichier::Borne& b : bornes) {
        const char* debut = p + b.debut;
        const char* fin = debut + b.longueur;
        if (mode == '?' && brouillee) {
          mode = '1';
          ++debut;  // the mark
        } else if (mode == '?') {
          mode = '0';
        }
        l.emplace_back(debut, fin);
        if (mode == '1') l.back() = decoder_pos(cle, position_cle, l.back());
      }
      rendre_a_la_reserve(contenu);
      rendre_a_la_reserve(bornes);
      rendre_a_la_reserve(ordinaires);
    }
    const bool bon = fichier.erreur() == 0;
    fermer_fichier(fichier, nom_fichier);
    if (!bon) throw erreur_gene("read error");
    return true;
  } catch (...) {
    if (rapport) {
      try {
        const NomEnArgument nom(nom_fichier);
        tracer("ERROR: \"" + message("fic_pas_charge", nom.valeur()));
        ligne_description(nom_fichier);
      } catch (...) {
        noter_exception_avalee("TMemoryFile::Charger: reporting a file not loaded");
      }
    }
    return false;
  }
}

void TMemoryFile::LigneSuivante(bool commentaires_pv, bool commentaires_xml) {
  prendre_ligne(commentaires_pv, commentaires_xml, false);
}

void TMemoryFile::prendre_ligne(bool commentaires_pv, bool commentaires_xml, bool en_place) {
  static const char fin_texte = MARQUE_FIN;
  // With `en_place`, the line is shown through ligne_xml: in its place when it is taken as
  // it stands, in ligne_courante otherwise.
  if (en_place) xml_en_place = false;
  struct Montrer {
    TMemoryFile& f;
    bool en_place;
    ~Montrer() {
      if (en_place && !f.xml_en_place) {
        f.ligne_xml = f.ligne_courante.data();
        f.taille_xml = f.ligne_courante.size();
      }
    }
  } montrer{*this, en_place};
  for (;;) {
    std::string_view source;
    // Known to hold nothing that the feeder changes (";" aside, which only the value files'
    // comments make a matter).
    bool ordinaire = false;
    if (ligne_suivante >= 0 && static_cast<size_t>(ligne_suivante) < lignes.size()) {
      source = lignes.vue(static_cast<size_t>(ligne_suivante));
      ordinaire = !commentaires_pv && lignes.ordinaire(static_cast<size_t>(ligne_suivante));
      ++ligne_suivante;
      numero_ligne = ligne_suivante;
    } else {
      source = std::string_view(&fin_texte, 1);
      numero_ligne = static_cast<int>(lignes.size()) + 1;
    }
    if (source.empty()) continue;
    size_t n = source.size();
    longueur = static_cast<int>(n);
    colonne = 1;
    if (source[0] == MARQUE_FIN) {
      ligne_courante.assign(source);
      return;
    }
    // Most lines are taken as they stand, their leading blanks passed over.
    const size_t simple = ordinaire
                              ? premier_non_blanc(source)
                              : premier_de_ligne_simple(source, commentaires_pv, commentaires_xml);
    if (simple != std::string_view::npos) {
      colonne = static_cast<int>(simple) + 1;
      if (colonne > longueur) continue;
      if (en_place) {
        ligne_xml = source.data();
        taille_xml = source.size();
        xml_en_place = true;
      } else {
        ligne_courante.assign(source);
      }
      return;
    }
    // A line whose only difference is its control characters (tabs) is copied with blanks
    // in their place, in one pass.
    const bool longue = n > 4096;
    if (!longue) {
      ligne_courante.resize(n);
      const size_t premier =
          premier_de_ligne_simple(source, commentaires_pv, commentaires_xml, ligne_courante.data());
      if (premier != std::string_view::npos) {
        colonne = static_cast<int>(premier) + 1;
        if (colonne > longueur) continue;
        return;
      }
    }
    if (parcourir_ligne(source, longue, commentaires_pv, commentaires_xml)) return;
  }
}

// Copies a line that needs more than blanking into the current line in one walk; true when
// something is left of it past its leading blanks.
bool TMemoryFile::parcourir_ligne(std::string_view source, bool longue, bool commentaires_pv,
                                  bool commentaires_xml) {
  size_t n = source.size();
  // One walk, copying the line into the current line: control characters become blanks,
  // leading blanks are passed over, and a comment outside double quotes ends the line
  // (";") or is removed (XML). Runs of ordinary characters are passed over at once.
  // A long line (a document on one line) is copied first and looked at in its place: the
  // room that a resize would fill first with zeros is not written twice. (A shorter line
  // has its length already.)
  if (longue) ligne_courante.assign(source);
  char* d = ligne_courante.data();
  const char* const depuis = longue ? d : source.data();
  size_t i = 0;                             // the bytes looked at so far
  size_t premier = std::string_view::npos;  // the first non-blank among them
  bool entre_guillemets = false;
#if defined(__SSE2__)
  // Sixteen bytes at a time while they hold no comment start: their control characters
  // become blanks (the unsigned maximum with a blank) and their double quotes only flip
  // the quoted state. A block with a ";" (when it ends the line) or a "<!" (when comments
  // are removed) goes byte by byte up to that character. The last bytes of a line of
  // sixteen or more are the last sixteen, of which only those not yet seen count (they
  // are copied and blanked again to the same bytes). Result the comment starts among the
  // new bytes (the block then left as it was), else 0.
  // The comment starts of the block v at base of s: ";" (when it ends the line), "<!"
  // (when comments are removed), the byte after each read from the line (nothing after
  // its last).
  auto debuts_de_commentaire = [&](const char* s, size_t base, __m128i v) -> unsigned {
    __m128i fins = _mm_setzero_si128();
    if (commentaires_pv) fins = _mm_cmpeq_epi8(v, _mm_set1_epi8(';'));
    if (commentaires_xml) {
      const __m128i apres = base + 17 <= n
                                ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base + 1))
                                : _mm_srli_si128(v, 1);
      fins = _mm_or_si128(fins, _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                                              _mm_cmpeq_epi8(apres, _mm_set1_epi8('!'))));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(fins));
  };
  auto bloc = [&](const char* s, size_t base, unsigned neufs) -> unsigned {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base));
    const unsigned masque_fins = debuts_de_commentaire(s, base, v) & neufs;
    if (masque_fins) return masque_fins;
    const __m128i blanc = _mm_set1_epi8(' ');
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + base), _mm_max_epu8(v, blanc));
    if (premier == std::string_view::npos) {
      const unsigned autres =
          ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, blanc), v))) &
          neufs;
      if (autres) premier = base + static_cast<size_t>(__builtin_ctz(autres));
    }
    const unsigned guillemets =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')))) & neufs;
    if (__builtin_parity(guillemets)) entre_guillemets = !entre_guillemets;
    return 0;
  };
  auto blocs = [&](const char* s) -> size_t {
    while (i < n && n >= 16) {
      if (premier != std::string_view::npos && i + 17 <= n) {
        // Whole blocks past the leading blanks, the most of a line: the same work with
        // nothing more to find than the comment starts, the quotes' parity taken once.
        const __m128i blanc = _mm_set1_epi8(' ');
        unsigned guillemets = 0;
        size_t trouve = 0;
        for (; i + 17 <= n; i += 16) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
          const unsigned masque = debuts_de_commentaire(s, i, v);
          if (masque) {
            trouve = i + static_cast<size_t>(__builtin_ctz(masque)) + 1;
            break;
          }
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_max_epu8(v, blanc));
          guillemets ^=
              static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
        }
        // (the parity of a sum of counts is that of the exclusive or of the masks)
        if (__builtin_parity(guillemets)) entre_guillemets = !entre_guillemets;
        if (trouve) return trouve;
        continue;
      }
      const size_t base = i + 16 <= n ? i : n - 16;
      const unsigned masque = bloc(s, base, (0xFFFFu << (i - base)) & 0xFFFFu);
      if (masque) return base + static_cast<size_t>(__builtin_ctz(masque)) + 1;
      i = base + 16;
    }
    return n;
  };
  size_t jusqua = blocs(depuis);
#endif
  if (i < n && !longue) std::memcpy(d + i, depuis + i, n - i);
  if (premier == std::string_view::npos) {
    while (i < n && static_cast<unsigned char>(d[i]) <= 32) d[i++] = ' ';
    premier = i;
  }
  colonne = static_cast<int>(premier) + 1;
  for (;;) {
#if defined(__SSE2__)
    while (i < jusqua && !car_a_examiner(d[i])) ++i;
    if (i >= n) break;
    if (i >= jusqua) {
      jusqua = blocs(d);
      continue;
    }
#else
    while (i < n && !car_a_examiner(d[i])) ++i;
    if (i >= n) break;
#endif
    const char c = d[i];
    if (static_cast<unsigned char>(c) < 32) {
      d[i++] = ' ';
    } else if (c == '"') {
      entre_guillemets = !entre_guillemets;
      ++i;
    } else if (!entre_guillemets && c == ';' && commentaires_pv) {
      longueur = static_cast<int>(i);
      break;
    } else if (!entre_guillemets && c == '<' && commentaires_xml &&
               ligne_courante.compare(i, 4, "<!--") == 0) {
      sauter_commentaire_xml(*this, static_cast<int>(i) + 1);
      // Go on at the same position, in the line as it now is.
      d = ligne_courante.data();
      n = static_cast<size_t>(longueur);
#if defined(__SSE2__)
      jusqua = i;
#endif
    } else {
      ++i;
    }
  }
  return colonne <= longueur;
}

void sauter_commentaire_xml(TMemoryFile& f, int debut) {
  static const std::string alt = "alt_encoding=\"";
  std::string& l = f.ligne_courante;
  const size_t depart = static_cast<size_t>(debut - 1);
  size_t pos = depart + 4;  // 0-based, after "<!--"
  for (;;) {
    // A comment ends at its first "-->", whatever it holds (a lone double quote in a comment
    // must not swallow the rest of the file). Only that part of the line is looked at: a
    // line may hold a whole document.
    const size_t fin = pos < l.size() ? l.find("-->", pos) : std::string::npos;
    const size_t borne = fin == std::string::npos ? l.size() : fin;
    // An alt_encoding="..." inside the comment names the alternative encoding (the last
    // one of the comment).
    for (size_t a = pos; a < borne;) {
      a = std::string_view(l.data(), borne).find(alt, a);
      if (a == std::string::npos) break;
      const size_t v = a + alt.size();
      const size_t ferme = l.find('"', v);
      if (ferme != std::string::npos) f.encodage_alternatif = l.substr(v, ferme - v);
      ++a;
    }
    if (fin != std::string::npos) {
      l.erase(depart, fin + 3 - depart);
      f.longueur = static_cast<int>(l.size());
      return;
    }
    // The comment goes on at the next line, joined with nothing between.
    if (f.ligne_suivante >= 0 && static_cast<size_t>(f.ligne_suivante) < f.lignes.size()) {
      pos = l.size();
      std::string suite(f.lignes.vue(static_cast<size_t>(f.ligne_suivante)));
      for (char& c : suite)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
      l += suite;
      ++f.ligne_suivante;
      f.numero_ligne = f.ligne_suivante;
      continue;
    }
    l.erase(depart);
    f.longueur = static_cast<int>(l.size());
    return;
  }
}

void TMemoryFile::FixerLigneXml() {
  if (xml_en_place) {
    ligne_courante.assign(ligne_xml, taille_xml);
    xml_en_place = false;
  }
  ligne_xml = ligne_courante.data();
  taille_xml = ligne_courante.size();
}

bool TMemoryFile::Sauver(bool /*drapeau*/) {
  try {
    FichierTexte fichier;
    ouvrir_ecriture_fichier(fichier, nom_fichier);
    for (size_t i = 0; i < lignes.size(); ++i) fichier.ecrire_ligne(lignes.vue(i));
    return fermer_fichier(fichier, nom_fichier);
  } catch (...) {
    return false;
  }
}

bool charger_avec_compte(TMemoryFile& f, bool rapport, int& n) {
  const bool r = f.Charger(rapport);
  if (!f.lignes.empty()) {
    n = entier_de_texte(std::string(f.lignes.vue(0)), 1);
    f.lignes.retirer_premiere();
  } else {
    n = 0;
  }
  return r;
}

// ---------------------------------------------------------------- objects as lines

void ajouter_objet_lignes(TMemoryFile& f, const std::string& options, Alo* objet) {
  if (auxiliaire_ou_diapo() || !est_objet(objet)) return;
  bool premiere = true;
  for (Propriete* p = static_cast<Objet*>(objet)->premiere; p; p = p->suivant) {
    if (!p->valeur || est_ovni(p->valeur)) continue;
    std::string ligne(premiere ? "{" : " ");
    p->ajouter_texte(ligne, options);
    f.lignes.push_back(std::move(ligne));
    premiere = false;
  }
  if (premiere) f.lignes.push_back("{");
  f.lignes.push_back("} ");
}

void installer_source_integree(
    std::function<bool(const std::string&, std::vector<std::string>&)> source) {
  noter_couture("installer_source_integree", static_cast<bool>(source));
  source_integree() = std::move(source);
}

std::function<bool(const std::string&, std::vector<std::string>&)> source_integree_installee() {
  return source_integree();
}

size_t premier_non_ascii(std::string_view t, size_t depuis) {
  const char* const d = t.data();
  const size_t n = t.size();
  size_t p = depuis;
#if defined(__SSE2__)
  // Sixty-four bytes a step while they are all ASCII (a whole file is searched so), then
  // the block that holds the first other byte.
  for (; p + 64 <= n; p += 64) {
    const auto* v = reinterpret_cast<const __m128i*>(d + p);
    const __m128i ou = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                    _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(ou)) break;
  }
  for (; p + 16 <= n; p += 16) {
    const auto m = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p))));
    if (m) return p + static_cast<size_t>(__builtin_ctz(m));
  }
#endif
  while (p < n && static_cast<unsigned char>(d[p]) < 0x80) ++p;
  return p < n ? p : n;
}

void ajouter_lignes_de_texte(std::vector<std::string>& lignes, const std::string& texte) {
  ajouter_lignes_texte(lignes, texte.c_str());
}

void liberer_fichier_memoire(Alo* objet) {
  if (!est_objet(objet) && !est_symbole(objet)) return;
  Symbole* cle = sym("MemoryFile");
  Alo* enveloppe = get_prop(objet, cle);
  if (!enveloppe) return;
  auto* mf = etranger_de<TMemoryFile>(enveloppe);
  del_prop(objet, cle, true);
  TMemoryFile::Liberer(mf);
}

void liberer_fichiers_memoire(Alo*& liste) {
  for (Alo* l = liste; l && l->genre() == Genre::liste; l = cdr(l)) {
    try {
      liberer_fichier_memoire(car(l));
    } catch (...) {
      noter_exception_avalee("liberer_fichiers_memoire: freeing a memory file");
    }
  }
  liberer(liste);
  liste = nullptr;
}

}  // namespace valdore
