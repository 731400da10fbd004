/*
 * Trims, pads, filters, cuts and compares texts byte by byte, so widths and positions count bytes.
 * Several helpers return the text unchanged when alphabet_latin() is false, while others work in
 * any language; the difference matters when choosing between near twins. The extraire_ functions
 * consume the caller's text: they return the front piece and leave the rest for the next call. Two
 * replaceable functions, kept here without a lock, supply the transliteration and the test made
 * before a phonetic key.
 */
#include "base/text_helpers.h"

#include "base/code_page.h"
#include "base/seams.h"
#include "base/texts.h"

#include <algorithm>

namespace valdore {

namespace {

std::function<std::string(const std::string&)> translitteration_courante;
std::function<bool()> test_iso_8859_1;

// Where char is signed, accented bytes are negative; without this cast they would pass for control
// characters and sort before the letters.
unsigned char octet(char c) { return static_cast<unsigned char>(c); }

bool est_ascii_alphanum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool recasage_permis() { return alphabet_latin() && majuscules_automatiques(); }

std::string remplacer(const std::string& texte, const std::string& de, char vers) {
  std::string r = texte;
  for (char& c : r)
    if (de.find(c) != std::string::npos) c = vers;
  return r;
}

std::string sans_car(const std::string& texte, char ote) {
  std::string r;
  r.reserve(texte.size());
  for (char c : texte)
    if (c != ote) r += c;
  return r;
}

// Trims the characters of the set at both ends, whatever the language.
std::string rogner(const std::string& texte, const char* ensemble) {
  const size_t d = texte.find_first_not_of(ensemble);
  if (d == std::string::npos) return "";
  const size_t f = texte.find_last_not_of(ensemble);
  return texte.substr(d, f - d + 1);
}

// The result has exactly largeur bytes; a negative width counts as 0.
std::string couper_ou_completer_droite(const std::string& texte, int largeur) {
  const size_t l = static_cast<size_t>(std::max(largeur, 0));
  if (texte.size() >= l) return texte.substr(0, l);
  return texte + std::string(l - texte.size(), ' ');
}

const std::string BOM_UTF8 = "\xEF\xBB\xBF";

}  // namespace

// ---- blanks and control characters ----

std::string sans_espaces(const std::string& texte) {
  if (!alphabet_latin()) return texte;
  return sans_car(texte, ' ');
}

// Unlike sans_espaces, removes blanks whatever the alphabet.
std::string oter_espaces(const std::string& texte) { return sans_car(texte, ' '); }

std::string controles_en_espaces(const std::string& texte) {
  std::string r = texte;
  for (char& c : r)
    if (octet(c) < 32) c = ' ';
  return r;
}

std::string reduire_espaces(const std::string& texte) {
  std::string r;
  r.reserve(texte.size());
  for (char c : texte) {
    // An empty result counts as a preceding blank, which drops leading blanks; at most one is left
    // at the end, removed below. "  a  b " gives "a b".
    if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
    r += c;
  }
  if (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::string trim_espaces(const std::string& texte) {
  if (!alphabet_latin()) return texte;
  return rogner(texte, " ");
}

// Blanks and quotes go in any mixture from both ends; those inside the text stay.
std::string trim_guillemets(const std::string& texte) {
  if (!alphabet_latin()) return texte;
  return rogner(texte, " \"");
}

// ---- padding ----

std::string cadrer_gauche(const std::string& texte, int largeur) {
  if (!alphabet_latin()) return texte;
  return couper_ou_completer_droite(trim_espaces(texte), largeur);
}

// Does not trim first, unlike cadrer_gauche, and a text that is too long keeps its left part:
// "abcde" on 3 gives "abc".
std::string cadrer_droite(const std::string& texte, int largeur) {
  if (!alphabet_latin()) return texte;
  const size_t l = static_cast<size_t>(std::max(largeur, 0));
  if (texte.size() >= l) return texte.substr(0, l);
  return std::string(l - texte.size(), ' ') + texte;
}

std::string cadrer_translit(const std::string& texte, int largeur) {
  std::string t = trim_espaces(texte);
  // Transliteration can change the length, so it comes before the cut to the width. The padding
  // applies even when the alphabet is not Latin.
  if (translitteration_courante) t = translitteration_courante(t);
  return couper_ou_completer_droite(t, largeur);
}

void fixer_translitteration(std::function<std::string(const std::string&)> translitterer) {
  // Noted before the move, since a moved-from function no longer tells whether it was filled. An
  // empty function turns transliteration off.
  noter_couture("fixer_translitteration", static_cast<bool>(translitterer));
  translitteration_courante = std::move(translitterer);
}

std::function<std::string(const std::string&)> translitteration_installee() {
  return translitteration_courante;
}

// ---- re-casing and accents ----

std::string majuscules_mots(const std::string& texte) {
  if (!recasage_permis()) return texte;
  static const std::string apres = " -_'\".,;:!*";
  std::string r = texte;
  for (size_t i = 0; i < r.size(); ++i) {
    // A word starts at the beginning or after a character of the set, so in "d'arc" both "d" and
    // "a" start one.
    const bool debut_mot = i == 0 || apres.find(texte[i - 1]) != std::string::npos;
    r[i] = debut_mot ? majuscule_car(texte[i]) : minuscule_car(texte[i]);
  }
  return r;
}

std::string majuscule_initiale(const std::string& texte) {
  if (!recasage_permis() || texte.empty()) return texte;
  std::string r = texte;
  r[0] = majuscule_car(r[0]);
  return r;
}

std::string majuscules_auto(const std::string& texte) {
  if (!recasage_permis()) return texte;
  return majuscules(texte);
}

std::string sans_accents(const std::string& texte) {
  if (!alphabet_latin()) return texte;
  return sans_accents_brut(texte);
}

// Calls rogner directly because trim_espaces would leave the blanks when the alphabet is not
// Latin.
std::string minuscule_trim(const std::string& texte) { return minuscules(rogner(texte, " ")); }

// ---- character filters and replacements ----

std::string alphanum_seul(const std::string& texte) {
  if (!alphabet_latin()) return texte;
  return garder_alphanum_et(texte, "-_");
}

std::string garder_alphanum_et(const std::string& texte, const std::string& ensemble) {
  std::string r;
  r.reserve(texte.size());
  for (char c : texte)
    if (est_ascii_alphanum(c) || ensemble.find(c) != std::string::npos) r += c;
  return r;
}

// Drops separators such as "/" and ":" along with blanks and accented letters, so the result is a
// bare name. May be empty; nom_fichier_defaut fills that case.
std::string nom_fichier_valide(const std::string& texte) {
  std::string r = garder_alphanum_et(texte, "-_.");
  // Names made of dots alone, such as "." and "..", mean folders, so they become empty.
  if (r.find_first_not_of('.') == std::string::npos) r.clear();
  return r;
}

std::string nom_fichier_defaut(const std::string& texte) {
  std::string r = nom_fichier_valide(texte);
  return r.empty() ? "myfile" : r;
}

int compter_car(char c, const std::string& texte) {
  return static_cast<int>(std::count(texte.begin(), texte.end(), c));
}

int compter_car2(char c, const std::string& texte) { return compter_car(c, texte); }

std::string remplacer_car(const std::string& texte, char de, char vers) {
  std::string r = texte;
  std::replace(r.begin(), r.end(), de, vers);
  return r;
}

std::string slash_unix(const std::string& texte) { return remplacer_car(texte, '\\', '/'); }
std::string pipe_en_tiret(const std::string& texte) { return remplacer_car(texte, '|', '-'); }
std::string circonflexe_en_tiret(const std::string& texte) {
  return remplacer_car(texte, '^', '-');
}
std::string tirets_pour_separateurs(const std::string& texte) {
  return remplacer(texte, "^|", '-');
}
std::string souligne_en_tiret(const std::string& texte) { return remplacer_car(texte, '_', '-'); }
std::string sans_esperluette(const std::string& texte) { return sans_car(texte, '&'); }

std::string doubler_apostrophes(const std::string& texte) {
  std::string r;
  r.reserve(texte.size() + 8);
  for (char c : texte) {
    r += c;
    if (c == '\'') r += c;
  }
  return r;
}

// Changes the form without checking the time: "14H30" gives "14:30", but "99h" gives "99:".
// Lowercasing first lets "H" count as "h".
std::string normaliser_heure(const std::string& texte) {
  std::string r;
  for (char c : minuscules(texte)) {
    if (c == '.' || c == ',' || c == 'h') c = ':';
    if (est_chiffre(c) || c == ':') r += c;
  }
  return r;
}

std::string sans_points_interrogation(const std::string& texte) {
  if (texte.size() <= 1) return texte;
  std::string r = texte;
  if (r.back() == '?') r.pop_back();
  if (!r.empty() && r.front() == '?') r.erase(0, 1);
  return r;
}

// ---- searching and cutting ----

std::string sous_chaine(const std::string& texte, int de, int a) {
  // Both bounds are 1-based and included, then clipped to the text: in "abcdef", 2 to 4 gives
  // "bcd" and 0 to 2 gives "ab".
  const int longueur = static_cast<int>(texte.size());
  if (de < 1) de = 1;
  if (a > longueur) a = longueur;
  if (de > longueur || de > a) return "";
  return texte.substr(static_cast<size_t>(de - 1), static_cast<size_t>(a - de + 1));
}

// An empty sous is found in any text.
bool contient(const std::string& texte, const std::string& sous, bool ignorer_casse) {
  if (!ignorer_casse) return texte.find(sous) != std::string::npos;
  return minuscules(texte).find(minuscules(sous)) != std::string::npos;
}

bool commence_par_bom(const std::string& texte, const std::string& debut, bool ignorer_casse) {
  // A leading UTF-8 byte order mark is skipped, so debut is compared with the first real
  // characters.
  const size_t d = texte.compare(0, BOM_UTF8.size(), BOM_UTF8) == 0 ? BOM_UTF8.size() : 0;
  if (texte.size() - d < debut.size()) return false;
  if (texte.compare(d, debut.size(), debut) == 0) return true;
  return ignorer_casse &&
         minuscules(std::string_view(texte).substr(d, debut.size())) == minuscules(debut);
}

bool finit_par_casse(const std::string& texte, const std::string& fin, bool ignorer_casse) {
  // Must precede the subtraction, which would wrap around on a shorter text.
  if (texte.size() < fin.size()) return false;
  const size_t d = texte.size() - fin.size();
  if (texte.compare(d, fin.size(), fin) == 0) return true;
  return ignorer_casse && minuscules(std::string_view(texte).substr(d)) == minuscules(fin);
}

// A line ends at CR, with an LF right after it taken too; an LF alone stays inside the line. An
// empty result may be a blank line, so a loop should test texte, not the result.
std::string extraire_ligne(std::string& texte) {
  const size_t cr = texte.find('\r');
  std::string ligne;
  if (cr == std::string::npos) {
    ligne.swap(texte);
    return ligne;
  }
  ligne = texte.substr(0, cr);
  size_t suite = cr + 1;
  if (suite < texte.size() && texte[suite] == '\n') ++suite;
  texte.erase(0, suite);
  return ligne;
}

std::string extraire_mot(std::string& texte) {
  const size_t d = texte.find_first_not_of(' ');
  if (d == std::string::npos) {
    texte.clear();
    return "";
  }
  const size_t f = texte.find(' ', d);
  std::string mot;
  if (f == std::string::npos) {
    mot = texte.substr(d);
    texte.clear();
  } else {
    mot = texte.substr(d, f - d);
    // Takes one blank with the word and leaves the others for the next call to skip: "  ab  cd"
    // returns "ab" and leaves " cd".
    texte.erase(0, f + 1);
  }
  return mot;
}

std::string valeur_de_cle(const std::string& texte, const std::string& nom) {
  // The leading bar keeps a name from matching the end of a longer one: "b" does not match in
  // "|ab=1|".
  const std::string marque = "|" + nom + "=";
  const size_t p = texte.find(marque);
  if (p == std::string::npos) return "";
  const size_t d = p + marque.size();
  const size_t f = texte.find('|', d);
  // Without a closing bar, the value is limited to 255 characters.
  if (f == std::string::npos) return texte.substr(d, 255);
  return texte.substr(d, f - d);
}

// Expects double quotes and a blank before the name; entities are returned undecoded. Without a
// closing quote, the rest of the tag is the value.
std::string attribut_xml(const std::string& balise, const std::string& nom) {
  const std::string marque = " " + nom + "=\"";
  const size_t p = balise.find(marque);
  if (p == std::string::npos) return "";
  const size_t d = p + marque.size();
  const size_t f = balise.find('"', d);
  return balise.substr(d, f == std::string::npos ? std::string::npos : f - d);
}

// Appends without clearing lignes and skips empty lines, so CR LF makes one break: "a\r\n\r\nb"
// adds "a" and "b".
void texte_en_lignes(const std::string& texte, std::vector<std::string>& lignes) {
  size_t d = 0;
  while (d <= texte.size()) {
    size_t f = texte.find_first_of("\r\n", d);
    if (f == std::string::npos) f = texte.size();
    if (f > d) lignes.push_back(texte.substr(d, f - d));
    d = f + 1;
  }
}

void echanger_textes(std::string& a, std::string& b) { a.swap(b); }
void echanger_textes2(std::string& a, std::string& b) { a.swap(b); }
void echanger_entiers(int32_t& a, int32_t& b) { std::swap(a, b); }

// ---- fields ----

std::string extraire_champ(char separateur, std::string& texte) {
  // Quotes do not shield a separator: the cut is made first, and the quotes are trimmed from the
  // piece afterwards.
  const size_t p = texte.find(separateur);
  std::string champ;
  if (p == std::string::npos) {
    champ.swap(texte);
  } else {
    champ = texte.substr(0, p);
    texte.erase(0, p + 1);
  }
  return trim_guillemets(champ);
}

std::string extraire_champ2(const std::string& separateurs, std::string& texte) {
  if (separateurs.empty()) {
    std::string champ;
    champ.swap(texte);
    return trim_guillemets(champ);
  }
  if (separateurs.size() == 1) return extraire_champ(separateurs[0], texte);
  // With ";," the text "a,b;c" gives "a", then "b", leaving ";c". Further calls return an empty
  // field and leave ";c" as it is, so the caller must remove the group separator to go on.
  const char groupe = separateurs[0];
  const char element = separateurs[1];
  const size_t p = texte.find_first_of(std::string{groupe, element});
  std::string champ;
  if (p == std::string::npos) {
    champ.swap(texte);
  } else {
    champ = texte.substr(0, p);
    // The end of a group stays in the text; an item separator goes with its field.
    texte.erase(0, texte[p] == element ? p + 1 : p);
  }
  return trim_guillemets(champ);
}

// n counts from 1; 0 or less gives an empty text, as does a field past the end of the text or,
// with two separators, past the end of the group.
std::string champ_n(const std::string& separateurs, const std::string& texte, int n) {
  std::string reste = texte;
  std::string champ;
  for (int i = 0; i < n; ++i) champ = extraire_champ2(separateurs, reste);
  return champ;
}

std::string sauter_champs(const std::string& separateurs, const std::string& texte, int n) {
  std::string reste = texte;
  for (int i = 0; i < n; ++i) extraire_champ2(separateurs, reste);
  return reste;
}

// ---- comparing and searching names ----

bool inferieur_naturel(const std::string& a0, const std::string& b0) {
  // Case and accents are removed from both sides, so they do not affect the order.
  const std::string a = sans_accents(minuscules(a0));
  const std::string b = sans_accents(minuscules(b0));
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool ca = est_chiffre(a[i]), cb = est_chiffre(b[j]);
    if (ca && cb) {
      // Digit runs compare as numbers: without their leading zeros, the shorter run is the
      // smaller number, and runs of one length compare digit by digit.
      size_t fi = i, fj = j;
      while (fi < a.size() && est_chiffre(a[fi])) ++fi;
      while (fj < b.size() && est_chiffre(b[fj])) ++fj;
      // At least one digit is kept, so "000" compares as "0". Comparing lengths and then digits
      // avoids overflow on long runs: "9" comes before "10".
      size_t zi = i, zj = j;
      while (zi + 1 < fi && a[zi] == '0') ++zi;
      while (zj + 1 < fj && b[zj] == '0') ++zj;
      const std::string_view na(a.data() + zi, fi - zi), nb(b.data() + zj, fj - zj);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      // Equal numbers are passed over whole, as "07" and "7" take different numbers of characters.
      i = fi;
      j = fj;
    } else if (!ca && !cb && a[i] == b[j]) {
      ++i;
      ++j;
    } else {
      return octet(a[i]) < octet(b[j]);
    }
  }
  // With no difference found, the shorter text comes first: "a7" before "a07".
  return a.size() < b.size();
}

// Builds a key that names of similar sound share: "Philippe" and "Filipe" both give "filipe". A
// letter turned into a blank adds nothing, and that blank becomes the preceding character for the
// next one.
std::string cle_phonetique(const std::string& nom) {
  // With no test installed, the key is built; when the test says no, the name itself serves as
  // key.
  if (test_iso_8859_1 && !test_iso_8859_1()) return nom;
  std::string n = nom;
  std::string cle;
  char precedent = ' ';
  for (size_t i = 0; i < n.size(); ++i) {
    char c = sans_accent_car(n[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == precedent) {
      c = ' ';
    } else if (c == 'e' && std::string_view("aeiouy").find(precedent) != std::string_view::npos) {
      // An "e" after a vowel is silent here: "Marie" gives "mari".
      c = ' ';
    } else if (c == 'h') {
      // "ph" sounds as "f", so the "p" already in the key is replaced; any other "h" just
      // disappears.
      if (precedent == 'p' && !cle.empty()) cle.back() = 'f';
      c = ' ';
    } else if (c == 'k') {
      c = 'c';
    } else if (c == 'q') {
      c = 'c';
      // The "u" after "q" becomes "c" in the working copy, and the next turn drops it as a double:
      // "que" gives "ce".
      if (i + 1 < n.size() && (n[i + 1] == 'u' || n[i + 1] == 'U')) n[i + 1] = 'c';
    } else if (c == 'w') {
      c = 'v';
    } else if (c == 'y') {
      c = 'i';
    } else if (c == 'z') {
      c = 's';
    }
    if (c >= 'a' && c <= 'z') cle += c;
    precedent = c;
  }
  return cle;
}

std::function<bool()> test_iso_8859_1_installe() { return test_iso_8859_1; }

void fixer_test_iso_8859_1(std::function<bool()> est_iso_8859_1) {
  noter_couture("fixer_test_iso_8859_1", static_cast<bool>(est_iso_8859_1));
  test_iso_8859_1 = std::move(est_iso_8859_1);
}

}  // namespace valdore
