/*
 * Keeps the program's chosen character set and encoding, and converts text between that code page,
 * UTF-8, markup escapes, Latin transliteration and Base16. The choice sits in one process-wide
 * state object; setting it does not notify windows, which follow only when
 * appliquer_charset_partout runs the registered actions. Conversions normalise the encoding name
 * with nom_iconv, fetch a converter cached per thread, then handle the text one code point at a
 * time. Display conversions start from the character-set number, while utf8_en_ansi_si starts from
 * the encoding name and its override, so the two can use different pages.
 */
#include "base/character_sets.h"

#include "base/code_page.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "platform/code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iconv.h>
#include <locale.h>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace valdore {

// ---------------------------------------------------------------------------------------
// The encoding table

namespace {

// The literals join into one string in which each "%" both ends an entry and starts the next, so
// the closing "%" is needed for the last entry to be readable. Names and labels cannot contain "%"
// or "|", and the number must be one std::stoi accepts. Lookups return the first match in this
// order.
const std::string TABLE_CODAGES =
    "%0|iso-8859-1|Occidental encoding"
    "%1||Default encoding"
    "%128|windows-932|Japanese encoding"
    "%134|windows-936|Simplified Chinese encoding"
    "%129|windows-949|Korean encoding"
    "%136|windows-950|Traditional Chinese encoding"
    "%238|windows-1250|Central Europe encoding"
    "%204|windows-1251|Cyrillic encoding"
    "%161|windows-1253|Greek encoding"
    "%162|windows-1254|Turkish encoding"
    "%177|windows-1255|Hebrew encoding"
    "%178|windows-1256|Arabic encoding"
    "%186|windows-1257|Baltic encoding"
    "%163|windows-1258|Vietnamese encoding"
    "%";

}  // namespace

const std::string& table_codages() { return TABLE_CODAGES; }

// Works on the string with two index bases: position is 1-based, the find results are 0-based. For
// position 1, the bars are found at 2 and 13 and the next "%" at 33, giving 0, "iso-8859-1" and
// "Occidental encoding", and position becomes 34.
void lire_codage(int& position, int& numero, std::string& nom, std::string& libelle) {
  const std::string& t = TABLE_CODAGES;
  const int taille = static_cast<int>(t.size());
  auto inattendu = [&] {
    numero = CHARSET_INCONNU;
    nom.clear();
    libelle = LIBELLE_CODAGE_INCONNU;
    // Moving past the end makes a caller's "position < taille" loop stop instead of reading the
    // same bad position again.
    position = taille + 1;
  };
  // The position is tested before it is used as an index. The final "%" is at 1-based position
  // taille, so it is refused here as the end mark, not taken for an entry.
  if (position < 1 || position >= taille || t[static_cast<size_t>(position - 1)] != '%') {
    inattendu();
    return;
  }
  const size_t debut = static_cast<size_t>(position);  // 0-based, after the "%"
  const size_t barre1 = t.find('|', debut);
  const size_t suivant = t.find('%', debut);
  // A bar found beyond the next "%" belongs to a later entry, so this one is malformed. The same
  // test is made for the second bar.
  if (barre1 == std::string::npos || suivant == std::string::npos || barre1 > suivant) {
    inattendu();
    return;
  }
  const size_t barre2 = t.find('|', barre1 + 1);
  if (barre2 == std::string::npos || barre2 > suivant) {
    inattendu();
    return;
  }
  numero = std::stoi(t.substr(debut, barre1 - debut));
  nom = t.substr(barre1 + 1, barre2 - barre1 - 1);
  libelle = t.substr(barre2 + 1, suivant - barre2 - 1);
  position = static_cast<int>(suivant) + 1;
}

std::vector<Codage> codages_connus() {
  std::vector<Codage> r;
  const int taille = static_cast<int>(TABLE_CODAGES.size());
  // The loop has no increment because lire_codage moves p. After the last entry p equals taille
  // and the loop ends; the table is parsed again on each call.
  for (int p = 1; p < taille;) {
    Codage c;
    lire_codage(p, c.numero, c.nom, c.libelle);
    if (c.numero == CHARSET_INCONNU) break;
    r.push_back(std::move(c));
  }
  return r;
}

void chercher_codage(const std::string& nom, int& numero, std::string& libelle) {
  numero = CHARSET_INCONNU;
  if (nom.empty()) {
    libelle.clear();
    return;
  }
  libelle = LIBELLE_CODAGE_INCONNU;
  // The list is a temporary that the range-for keeps alive to the end of the loop, so results are
  // copied out before returning.
  for (const Codage& c : codages_connus()) {
    if (c.nom == nom) {
      numero = c.numero;
      libelle = c.libelle;
      return;
    }
  }
}

std::string codage_de_charset(int numero) {
  for (const Codage& c : codages_connus())
    if (c.numero == numero) return c.nom;
  return std::string();
}

// ---------------------------------------------------------------------------------------
// The current choice

namespace {

// The starting values match entry 1 of the table: default set, no name, "Default encoding". The
// label is written out here a second time, so a change in the table must be repeated.
struct EtatCodage {
  int charset = CHARSET_DEFAUT;
  std::string nom;
  std::string libelle = "Default encoding";
  std::string force;
  bool export_xml = false;
};

// A local static is built on first use, so the state is ready even if another file's static
// initialiser asks for it.
EtatCodage& etat() {
  static EtatCodage e;
  return e;
}

}  // namespace

int charset_courant() { return etat().charset; }
std::string nom_codage() { return etat().nom; }
std::string libelle_codage() { return etat().libelle; }

// The three values are stored as given, without checking that they belong to the same table entry;
// the caller must pass a matching set. Windows are not told: appliquer_charset_partout has to be
// called afterwards.
void fixer_codage_choisi(int numero, const std::string& nom, const std::string& libelle) {
  etat().charset = numero;
  etat().nom = nom;
  etat().libelle = libelle;
  installer_test_codage();
}

std::string codage_force() { return etat().force; }

void fixer_codage_force(const std::string& nom) {
  etat().force = nom;
  installer_test_codage();
}

bool export_xml() { return etat().export_xml; }
void fixer_export_xml(bool actif) { etat().export_xml = actif; }

// With the override "windows-1251" and the chosen name "windows-1250", this gives "windows-1251"
// while codage_pour_xml gives "windows-1250".
std::string codage_courant() {
  if (!etat().force.empty()) return etat().force;
  if (!etat().nom.empty()) return etat().nom;
  return "iso-8859-1";
}

std::string codage_pour_xml() {
  if (etat().export_xml || etat().nom.empty()) return "iso-8859-1";
  return etat().nom;
}

// The comparison is on the exact spelling: "latin1" or "ISO-8859-1" gives false, although
// nom_iconv maps them to the same page.
bool est_iso_8859_1() { return codage_courant() == "iso-8859-1"; }

// Hands over the function, not its present answer. Each call of est_iso_8859_1 reads the state
// anew, so installing it repeatedly changes nothing.
void installer_test_codage() { fixer_test_iso_8859_1(est_iso_8859_1); }

// ---------------------------------------------------------------------------------------
// Windows and canvases

namespace {

ApplicationCharset& application_charset() {
  static ApplicationCharset a;
  return a;
}

struct SuiviCharset {
  int numero;
  std::function<void(int)> action;
};

// Kept in registration order, since suivre_charset appends and withdrawal preserves the order of
// the rest.
std::vector<SuiviCharset>& suivis() {
  static std::vector<SuiviCharset> s;
  return s;
}

}  // namespace

void installer_application_charset(ApplicationCharset application) {
  noter_couture("installer_application_charset", static_cast<bool>(application));
  application_charset() = std::move(application);
}

ApplicationCharset application_charset_installee() { return application_charset(); }

void appliquer_charset_fiche(Controle& composant) {
  // Calling an empty std::function would throw, so the test is what makes the call do nothing when
  // no application is installed.
  if (application_charset()) application_charset()(composant, charset_courant());
}

// Numbers start at 1 and rise with each registration; they are not reused after a withdrawal, so
// an old number cannot remove a newer action. Captured objects must outlive the registration, so
// their owner has to withdraw it before they go.
int suivre_charset(std::function<void(int)> action) {
  static int dernier = 0;
  suivis().push_back({++dernier, std::move(action)});
  return dernier;
}

// An unknown or already withdrawn number is ignored.
void retirer_suivi_charset(int numero) {
  auto& s = suivis();
  for (auto it = s.begin(); it != s.end(); ++it) {
    if (it->numero == numero) {
      s.erase(it);
      return;
    }
  }
}

void appliquer_charset_partout() {
  // Read once, so the whole round receives the same number even if an action changes the choice.
  // Because the list is copied too, an action added during the round waits for the next one, and
  // one withdrawn during it is still called.
  const int charset = charset_courant();
  // A copy: an action may register or withdraw others (a window created or closed).
  const std::vector<SuiviCharset> actions = suivis();
  for (const SuiviCharset& s : actions) {
    try {
      if (s.action) s.action(charset);
    } catch (...) {
      // One window that fails does not keep the others from following.
      noter_exception_avalee("appliquer_charset_partout: a window's character set action");
    }
  }
}

// ---------------------------------------------------------------------------------------
// Conversions

namespace {

// Transliteration through iconv follows the LC_CTYPE locale; C.UTF-8 has the full table
// and is fixed, so that the program's results do not depend on the user's settings.
locale_t locale_translit() {
  // Created once and kept for the life of the process. The second spelling is tried when the first
  // is not found; if both fail the value is null and LocaleTranslit leaves the thread's locale
  // alone.
  static const locale_t l = [] {
    locale_t r = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!r) r = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
    return r;
  }();
  return l;
}

// Switches the locale for the calling thread only, through uselocale, and puts the former one back
// on every way out of the scope. Copying is forbidden because a copy would restore the locale a
// second time.
class LocaleTranslit {
 public:
  LocaleTranslit() {
    if (locale_t l = locale_translit()) ancienne_ = uselocale(l);
  }
  ~LocaleTranslit() {
    // ancienne_ stays null when no switch was made, and then there is nothing to restore.
    if (ancienne_) uselocale(ancienne_);
  }
  LocaleTranslit(const LocaleTranslit&) = delete;
  LocaleTranslit& operator=(const LocaleTranslit&) = delete;

 private:
  locale_t ancienne_ = static_cast<locale_t>(nullptr);
};

// The value iconv_open returns on failure. It must not be passed to iconv or iconv_close, hence
// the tests against it throughout the class.
const iconv_t ICONV_INVALIDE = reinterpret_cast<iconv_t>(-1);

// One converter per code page (per thread): the code points met so far with their bytes in
// that page, iconv being asked only once for each.
class Convertisseur {
 public:
  // Expects a name already normalised by nom_iconv, since the Western page is recognised by its
  // exact spelling. That page uses the program's own tables in both directions and needs iconv
  // only to transliterate characters that have no byte.
  explicit Convertisseur(std::string nom) : nom_(std::move(nom)) {
    occidental_ = nom_ == "WINDOWS-1252";
    if (!occidental_) {
      // The suffix asks iconv for an approximation where the page lacks the character. The reverse
      // direction has no such suffix, so bytes without a character are reported as errors and
      // vers_utf8 can mark them.
      vers_page_ = iconv_open((nom_ + "//TRANSLIT").c_str(), "UTF-8");
      depuis_page_ = iconv_open("UTF-8", nom_.c_str());
    } else {
      vers_page_ = iconv_open("WINDOWS-1252//TRANSLIT", "UTF-8");
    }
  }
  ~Convertisseur() {
    if (vers_page_ != ICONV_INVALIDE) iconv_close(vers_page_);
    if (depuis_page_ != ICONV_INVALIDE) iconv_close(depuis_page_);
  }
  Convertisseur(const Convertisseur&) = delete;
  Convertisseur& operator=(const Convertisseur&) = delete;

  // The Western page counts as available even if iconv_open failed, because its tables still work;
  // characters without a byte then become "?".
  bool disponible() const {
    return occidental_ || (vers_page_ != ICONV_INVALIDE && depuis_page_ != ICONV_INVALIDE);
  }

  // Whether the code point (not ASCII) has bytes of its own in the page: its bytes read back
  // give it again.
  bool tient(char32_t c) {
    if (occidental_)
      return octet_de_unicode(c) >= 0 &&
             unicode_de_octet(static_cast<unsigned char>(octet_de_unicode(c))) == c;
    auto it = tenus_.find(c);
    if (it != tenus_.end()) return it->second;
    std::string octets;
    // The round trip tells a real character from a substitute: a letter that became a plain "L",
    // or "?", reads back as that ASCII character and differs from the original. The answer is
    // remembered in tenus_.
    ajouter(octets, c);
    std::string attendu;
    ajouter_utf8(attendu, c);
    const bool r = vers_utf8(octets) == attendu;
    tenus_.emplace(c, r);
    return r;
  }

  // Appends the code point (not ASCII) in the page.
  void ajouter(std::string& r, char32_t c) {
    // A Western character with a byte returns directly. One without falls through to the cache and
    // transliteration below, like the characters of the other pages.
    if (occidental_) {
      const int b = octet_de_unicode(c);
      if (b >= 0) {
        r += static_cast<char>(b);
        return;
      }
    }
    auto it = cache_.find(c);
    if (it == cache_.end()) it = cache_.emplace(c, translitterer_point(c)).first;
    r += it->second;
  }

  std::string vers_utf8(std::string_view t) {
    // The qualification selects the namespace function; without it the name would mean this member
    // and call itself.
    if (occidental_) return valdore::vers_utf8(std::string(t));
    std::string r;
    r.reserve(t.size() * 2);
    if (depuis_page_ == ICONV_INVALIDE) return r;
    // A call with null buffers returns the descriptor to its initial state, so nothing left from
    // an earlier text affects this one.
    iconv(depuis_page_, nullptr, nullptr, nullptr, nullptr);
    // iconv's signature wants a non-const pointer, but it only moves the pointer and does not
    // write to the input.
    char* entree = const_cast<char*>(t.data());
    size_t reste = t.size();
    char tampon[1024];
    while (reste > 0) {
      char* sortie = tampon;
      size_t place = sizeof tampon;
      const size_t n = iconv(depuis_page_, &entree, &reste, &sortie, &place);
      r.append(tampon, static_cast<size_t>(sortie - tampon));
      // E2BIG only means that tampon is full: what was produced has been appended, and the loop
      // goes on from the advanced entree. Other errors replace one byte by U+FFFD and restart
      // after it, so each pass makes progress.
      if (n == static_cast<size_t>(-1) && errno != E2BIG) {
        // A byte without character in the page (or a cut double-byte sequence).
        r += "\xEF\xBF\xBD";
        ++entree;
        --reste;
        iconv(depuis_page_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return r;
  }

 private:
  std::string translitterer_point(char32_t c) {
    if (vers_page_ == ICONV_INVALIDE) return "?";
    std::string u;
    ajouter_utf8(u, c);
    // Must be alive during the iconv call below, which looks up the approximation in the thread's
    // locale at that moment.
    LocaleTranslit locale;
    iconv(vers_page_, nullptr, nullptr, nullptr, nullptr);
    char* entree = u.data();
    size_t reste = u.size();
    char tampon[64];
    char* sortie = tampon;
    size_t place = sizeof tampon;
    const size_t n = iconv(vers_page_, &entree, &reste, &sortie, &place);
    // Flush the shift state of stateful pages.
    iconv(vers_page_, nullptr, nullptr, &sortie, &place);
    std::string r(tampon, static_cast<size_t>(sortie - tampon));
    // An error, unread input or an empty result all give "?", so a code point always leaves a
    // visible trace in the output.
    if (n == static_cast<size_t>(-1) || reste != 0 || r.empty()) return "?";
    return r;
  }

  std::string nom_;
  bool occidental_ = false;
  iconv_t vers_page_ = ICONV_INVALIDE;
  iconv_t depuis_page_ = ICONV_INVALIDE;
  std::unordered_map<char32_t, std::string> cache_;
  std::unordered_map<char32_t, bool> tenus_;
};

// A descriptor carries conversion state and cannot serve two threads at once, so each thread has
// its own set and no lock is needed. The key is the normalised name: "latin1" and "windows-1252"
// share one converter. A converter that failed to open is kept too, so the encoding stays
// unavailable for that thread.
Convertisseur& convertisseur(const std::string& codage) {
  thread_local std::unordered_map<std::string, std::unique_ptr<Convertisseur>> convertisseurs;
  const std::string nom = nom_iconv(codage);
  auto it = convertisseurs.find(nom);
  if (it == convertisseurs.end())
    it = convertisseurs.emplace(nom, std::make_unique<Convertisseur>(nom)).first;
  return *it->second;
}

std::optional<std::string> convertir_utf8(std::string_view t, const std::string& codage,
                                          bool souple) {
  Convertisseur& c = convertisseur(codage);
  if (!c.disponible()) return std::nullopt;
  std::string r;
  r.reserve(t.size());
  const size_t n = t.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII are copied as they are.
    size_t j = i;
    while (j < n && static_cast<unsigned char>(t[j]) < 0x80) ++j;
    r.append(t.data() + i, j - i);
    i = j;
    if (i >= n) break;
    char32_t point = 0;
    const size_t longueur = sequence_utf8(t, i, point);
    if (longueur == 0) {
      // Strict mode drops everything converted so far. Lenient mode copies the single byte and
      // tries again at the next one, so a stray 0xE9 passes through and the valid sequences after
      // it are still converted.
      if (!souple) return std::nullopt;
      r += t[i];
      ++i;
      continue;
    }
    c.ajouter(r, point);
    i += longueur;
  }
  return r;
}

}  // namespace

// Also serves as the test of whether two names mean the same page, and as the converter key.
// "Windows-1251" becomes "cp1251", then "CP1251"; a name matching no rule is only trimmed and put
// in capitals.
std::string nom_iconv(const std::string& codage) {
  std::string n = minuscule_trim(codage);
  if (n.empty() || n == "iso-8859-1" || n == "iso8859-1" || n == "latin1" || n == "latin-1" ||
      n == "windows-1252" || n == "cp1252")
    return "WINDOWS-1252";
  if (n.rfind("windows-", 0) == 0) n = "cp" + n.substr(8);
  return majuscules(n);
}

bool codage_disponible(const std::string& codage) { return convertisseur(codage).disponible(); }

std::optional<std::string> utf8_vers_codage(std::string_view utf8, const std::string& codage) {
  return convertir_utf8(utf8, codage, false);
}

std::optional<std::string> utf8_vers_codage_souple(std::string_view utf8,
                                                   const std::string& codage) {
  return convertir_utf8(utf8, codage, true);
}

std::vector<char32_t> caracteres_hors_codage(std::string_view utf8, const std::string& codage) {
  std::vector<char32_t> r;
  Convertisseur& c = convertisseur(codage);
  if (!c.disponible()) return r;
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t point = 0;
    const size_t n = sequence_utf8(utf8, i, point);
    if (n == 0) {
      ++i;
      continue;
    }
    i += n;
    // The search through r keeps each character once, at its first place. It is linear in the
    // number of distinct misses, not in the length of the text.
    if (!c.tient(point) && std::find(r.begin(), r.end(), point) == r.end()) r.push_back(point);
  }
  return r;
}

std::string nom_point_unicode(char32_t point) {
  // "U+", at most eight hexadecimal digits for 32 bits and the final null take 11 bytes, within
  // the 16.
  char t[16];
  std::snprintf(t, sizeof t, "U+%04X", static_cast<unsigned>(point));
  return t;
}

std::string point_en_codage(char32_t point, const std::string& codage) {
  // The converter expects code points above ASCII, so these are answered first, without looking at
  // the encoding.
  if (point < 0x80) return std::string(1, static_cast<char>(point));
  Convertisseur& c = convertisseur(codage);
  if (!c.disponible()) return "?";
  std::string r;
  c.ajouter(r, point);
  return r;
}

std::optional<std::string> codage_vers_utf8(std::string_view texte, const std::string& codage) {
  Convertisseur& c = convertisseur(codage);
  if (!c.disponible()) return std::nullopt;
  return c.vers_utf8(texte);
}

// Goes by the character-set number through the table; neither the chosen name nor the override is
// consulted.
std::string codage_affichage() {
  const std::string nom = codage_de_charset(charset_courant());
  return nom.empty() ? std::string("iso-8859-1") : nom;
}

std::string vers_utf8_affichage(const std::string& texte) {
  const std::string codage = codage_affichage();
  if (nom_iconv(codage) == "WINDOWS-1252") return vers_utf8(texte);
  auto r = codage_vers_utf8(texte, codage);
  // Nothing comes back only when the encoding is unavailable; the Western page is then used so
  // that the text can still be shown.
  return r ? *r : vers_utf8(texte);
}

std::string depuis_utf8_affichage(const std::string& texte) {
  const std::string codage = codage_affichage();
  if (nom_iconv(codage) == "WINDOWS-1252") return depuis_utf8(texte);
  // The lenient form is chosen so that an invalid byte does not lose the text: the Western
  // fallback is left for an unavailable encoding.
  auto r = utf8_vers_codage_souple(texte, codage);
  return r ? *r : depuis_utf8(texte);
}

std::string utf8_en_ansi_si(const std::string& texte, bool force) {
  // compare clips its range to the text, so a text shorter than three bytes is simply unequal.
  const bool marque = texte.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (!marque && !force) return texte;
  const std::string reste = marque ? texte.substr(3) : texte;
  // Strict on purpose of the fallback: text that is not valid UTF-8 yields nothing and is returned
  // as it was, less the mark. With "iso-8859-1", the mark followed by C3 A9 gives the single byte
  // E9.
  auto r = utf8_vers_codage(reste, codage_courant());
  if (!r || r->empty()) return reste;
  return *r;
}

std::string utf8_en_ansi(const std::string& texte) { return utf8_en_ansi_si(texte, false); }

// ---------------------------------------------------------------------------------------
// Markup files

namespace {

bool nom_latin1(const std::string& n) {
  return n == "iso-8859-1" || n == "iso8859-1" || n == "latin1" || n == "latin-1";
}

// The ASCII character c (< 0x80) as the formats write it.
void ajouter_ascii_balisage(std::string& r, char c) {
  switch (c) {
    case '&':
      r += "&amp;";
      break;
    case '<':
      r += "&lt;";
      break;
    case '>':
      r += "&gt;";
      break;
    case '"':
      r += "&quot;";
      break;
    case '\'':
      r += "&apos;";
      break;
    // XML readers turn a literal tab in an attribute value into a space; the reference keeps it a
    // tab.
    case '\t':
      r += "&#9;";
      break;
    case '\r':
    case '\n':
      r += c;
      break;
    default:
      // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
      // fail the test.
      if (static_cast<unsigned char>(c) >= 32 && c != 0x7F) r += c;
  }
}

}  // namespace

// Works in three stages: the leading ASCII is escaped directly, then the rest is either copied as
// bytes, when the file uses the same page, or taken through UTF-8 and written as bytes or
// references. Whether references are needed depends on the file's encoding, not on the text's page
// alone.
std::string echapper_balisage(std::string_view texte, const std::string& codage_fichier) {
  std::string r;
  r.reserve(texte.size() + texte.size() / 8 + 8);
  size_t i = 0;
  const size_t n = texte.size();
  // The ASCII part comes first and stays as it is but for the markup characters (the runs of
  // characters that stay go in whole).
  while (i < n && static_cast<unsigned char>(texte[i]) < 0x80) {
    size_t j = i;
    while (j < n) {
      const char c = texte[j];
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F ||
          c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
        break;
      ++j;
    }
    r.append(texte, i, j - i);
    i = j;
    // The run stopped at a markup or control character, which is handled alone. At a byte from
    // 0x80 up nothing is consumed and the outer loop ends.
    if (i < n && static_cast<unsigned char>(texte[i]) < 0x80) ajouter_ascii_balisage(r, texte[i++]);
  }
  // Purely ASCII text is finished here, without looking up any page or converter.
  if (i == n) return r;
  // The page of the program's texts: the chosen encoding (the HTML override names what a page
  // declares, not what the texts are in), else the page of the character set.
  const std::string page = nom_codage().empty() ? codage_affichage() : nom_codage();
  const bool occidentale = nom_iconv(page) == "WINDOWS-1252";
  const std::string cible = minuscule_trim(codage_fichier);
  const bool latin1 = nom_latin1(cible);
  // Latin-1 names are excluded although nom_iconv equates them with the Western page: copying
  // bytes would put 0x80-0x9F characters, such as the euro sign, into a file whose readers take
  // those bytes for control codes.
  if (!latin1 && !cible.empty() && cible != "us-ascii" && nom_iconv(cible) == nom_iconv(page)) {
    // The file is in the page itself: its bytes stay (a double-byte page's trail bytes are
    // never markup characters, which all lie below 0x40).
    for (; i < n; ++i) {
      // In a double-byte page a trail byte below 0x80, such as 0x5C, goes through the ASCII
      // function and comes out unchanged. In the Western page a byte is kept if its character is
      // U+00A0 or above: 0x80, the euro sign, stays, while a byte that maps to a control code is
      // dropped.
      const auto b = static_cast<unsigned char>(texte[i]);
      if (b < 0x80)
        ajouter_ascii_balisage(r, texte[i]);
      else if (!occidentale || unicode_de_octet(b) >= 0xA0)
        r += texte[i];
    }
    return r;
  }
  std::string u;
  if (occidentale) {
    u = vers_utf8(std::string(texte.substr(i)));
  } else {
    // Starts at i because the ASCII part is already in r. If the page's encoding is unavailable,
    // the bytes are read as Western.
    std::optional<std::string> v = codage_vers_utf8(texte.substr(i), page);
    u = v ? std::move(*v) : vers_utf8(std::string(texte.substr(i)));
  }
  for (size_t j = 0; j < u.size();) {
    char32_t point = 0;
    size_t longueur = sequence_utf8(u, j, point);
    if (longueur == 0) {  // cannot come from the conversions above
      ++j;
      continue;
    }
    j += longueur;
    // ASCII found after the first non-ASCII character is escaped here. For a Latin-1 file U+00E9
    // is written as the byte E9 and the euro sign, U+20AC, as "&#8364;"; for "us-ascii" U+00E9
    // becomes "&#233;".
    if (point < 0x80)
      ajouter_ascii_balisage(r, static_cast<char>(point));
    else if (point < 0xA0)
      continue;  // a control code
    else if (latin1 && point <= 0xFF)
      r += static_cast<char>(point);
    else
      r += "&#" + std::to_string(static_cast<uint32_t>(point)) + ";";
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Cyrillic to Latin

namespace {

// Capitals А (192) to Я (223) of windows-1251.
const char* const TRANSLIT_MAJUSCULES[32] = {
    "A", "B", "V", "G", "D", "E",  "ZH", "Z",  "I",  "Y",    "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "KH", "TS", "CH", "SH", "SHCH", "",  "Y", "",  "E", "YU", "YA",
};

}  // namespace

// One byte can give up to four letters. Byte 198 is index 6, "ZH"; byte 230 is also index 6 and
// gives "zh". Bytes 224 to 255 give indexes 0 to 31, so the table is never overrun.
std::string translit_lettre(unsigned char code) {
  if (code == 168) return "E";
  if (code == 184) return "e";
  if (code >= 192 && code <= 223) return TRANSLIT_MAJUSCULES[code - 192];
  if (code >= 224) {
    std::string r = TRANSLIT_MAJUSCULES[code - 224];
    // Shifting by the distance between "A" and "a" is enough because the table holds only the
    // capitals A to Z.
    for (char& c : r) c = static_cast<char>(c - 'A' + 'a');
    return r;
  }
  return std::string(1, static_cast<char>(code));
}

std::string translitterer(const std::string& texte) {
  std::string r;
  r.reserve(texte.size() + texte.size() / 4);
  for (unsigned char c : texte) {
    // Bytes below 168 have no transliteration, so they are appended without building a temporary
    // string. The unsigned loop variable keeps the high bytes above 168 in this test.
    if (c < 168)
      r += static_cast<char>(c);
    else
      r += translit_lettre(c);
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Base16

std::string en_base16(std::string_view texte) {
  // Byte 75 (0x4B) gives 75 / 16 = 4, "E", and 75 % 16 = 11, "L". The output is twice as long as
  // the input and uses only A to P.
  std::string r;
  r.reserve(texte.size() * 2);
  for (unsigned char b : texte) {
    r += static_cast<char>('A' + b / 16);
    r += static_cast<char>('A' + b % 16);
  }
  return r;
}

std::string de_base16(std::string_view texte) {
  if (texte.size() % 2 != 0) return std::string();
  std::string r;
  r.reserve(texte.size() / 2);
  for (size_t i = 0; i < texte.size(); i += 2) {
    const int haut = static_cast<unsigned char>(texte[i]) - 'A';
    const int bas = static_cast<unsigned char>(texte[i + 1]) - 'A';
    // "EL" gives 16 x 4 + 11 = 75. Characters outside A to P are not refused: they are computed
    // like the others, and the second modulo brings a negative value back into range, so "A@"
    // gives -1, then 255.
    const int octet = ((16 * haut + bas) % 256 + 256) % 256;
    r += static_cast<char>(octet);
  }
  return r;
}

namespace {

// On an open failure contenu is left untouched. An empty file succeeds with empty contents, so
// only the result tells it from a failure.
bool lire_octets(const std::string& chemin, std::string& contenu) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad()) return false;
  contenu = s.str();
  return true;
}

// Asks for a file, transforms its bytes and writes them beside it under the new name.
void transformer_fichier(const std::string& titre, const std::string& suffixe,
                         std::string (*transformer)(std::string_view)) {
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::ouvrir;
  d.titre = titre;
  d.filtre = "texte|*.txt|tous|*.*";
  const std::optional<std::string> chemin = choisir_nom_fichier(d);
  // A cancelled dialog or an empty name ends the command silently, with nothing read or written.
  if (!chemin || chemin->empty()) return;
  std::string contenu;
  if (!lire_octets(*chemin, contenu)) {
    montrer_attention("Erreur lire");
    return;
  }
  // The suffix follows the full name, extension included: "notes.txt" gives "notes.txt.b16", and
  // the source file is not the target.
  if (!ecrire_fichier_sur(*chemin + suffixe, transformer(contenu)))
    montrer_attention(
        "Erreur \xE9"
        "crire");
}

}  // namespace

void coder_fichier_base16() {
  transformer_fichier("Fichier \xE0 coder en base 16", ".b16", en_base16);
}

void decoder_fichier_base16() {
  // The title is split after \xE9 because a hexadecimal escape takes in all the hexadecimal digits
  // that follow, and the "c" of "coder" is one.
  transformer_fichier(
      "Fichier en base 16 \xE0 d\xE9"
      "coder",
      "_decode", de_base16);
}

}  // namespace valdore
