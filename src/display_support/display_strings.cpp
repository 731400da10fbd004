/*
 * Trims, cuts, searches and converts texts for the display programs. Positions are counted from 1,
 * with 0 for not found, and turned into offsets from 0 inside. Trimming and cutting apply only
 * while alphabet_latin_2 is true; otherwise the text passes unchanged, which also affects the
 * fields that extraire_champ2_2 and champ_n_2 return.
 */
#include "display_support/display_strings.h"

#include "base/scrambler.h"
#include "display_support/display_texts.h"

#include <climits>
#include <cmath>

namespace valdore {

namespace {
std::string trim_de(const std::string& t, const char* a_oter) {
  const size_t d = t.find_first_not_of(a_oter);
  if (d == std::string::npos) return "";
  const size_t f = t.find_last_not_of(a_oter);
  return t.substr(d, f - d + 1);
}
}  // namespace

std::string trim_espaces_2(const std::string& t) {
  return alphabet_latin_2() ? trim_de(t, " ") : t;
}
std::string trim_guillemets_2(const std::string& t) {
  return alphabet_latin_2() ? trim_de(t, " \"") : t;
}

// Trims before cutting, so leading blanks do not use up the n bytes. A negative n gives an empty
// text.
std::string couper_texte(const std::string& t, int n) {
  if (!alphabet_latin_2()) return t;
  return trim_espaces_2(t).substr(0, static_cast<size_t>(std::max(n, 0)));
}

std::string majuscule_initiale_2(const std::string& t) {
  std::string r = t;
  if (alphabet_latin_2() && majuscules_automatiques_2() && !r.empty() && r[0] >= 'a' && r[0] <= 'z')
    r[0] = static_cast<char>(r[0] - 32);
  return r;
}

// On "ab -12x" from position 3 it returns -12 and leaves the position at 7, on the "x". Without a
// digit the position still moves past the blanks and the sign.
int lire_entier_2(const std::string& t, int& position) {
  size_t i = position < 1 ? 0 : static_cast<size_t>(position - 1);
  while (i < t.size() && t[i] == ' ') ++i;
  bool negatif = false;
  if (i < t.size() && t[i] == '-') {
    negatif = true;
    ++i;
  }
  long long v = 0;
  bool chiffre = false;
  while (i < t.size() && est_chiffre_2(t[i])) {
    chiffre = true;
    // Stops accumulating once INT_MAX is reached, which keeps v within long long, while the
    // remaining digits are still consumed. The result is then limited to INT_MAX, or -INT_MAX with
    // a sign.
    if (v < INT_MAX) v = v * 10 + (t[i] - '0');
    ++i;
  }
  position = static_cast<int>(i) + 1;
  if (!chiffre) return 0;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(negatif ? -v : v);
}

// The position is a copy here, so the caller's value does not move.
int entier_de_texte_2(const std::string& t, int position) { return lire_entier_2(t, position); }

bool est_chiffre_2(char c) { return c >= '0' && c <= '9'; }
bool que_des_chiffres_2(const std::string& t) {
  for (char c : t)
    if (!est_chiffre_2(c)) return false;
  return true;
}

std::string zeros_devant_2(int n, int largeur) {
  std::string t = std::to_string(n);
  while (static_cast<int>(t.size()) < largeur) t = "0" + t;
  return t;
}

// The zero test comes first, so two zero times also give INT_MAX. With the default rounding mode
// 2500 ms gives 2 and 3500 ms gives 4.
int ecart_secondes_2(int64_t a_ms, int64_t b_ms) {
  if (b_ms == 0) return INT_MAX;
  if (a_ms == b_ms) return 0;
  return static_cast<int>(std::nearbyint(static_cast<double>(a_ms - b_ms) / 1000.0));
}

int pos_depuis_2(const std::string& quoi, const std::string& texte, int debut) {
  if (debut < 1) debut = 1;
  const size_t p = texte.find(quoi, static_cast<size_t>(debut - 1));
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

bool finit_par_2(const std::string& texte, const std::string& fin) {
  if (fin.size() > texte.size()) return false;
  for (size_t i = 0; i < fin.size(); ++i) {
    char a = texte[texte.size() - fin.size() + i], b = fin[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// Without a separator the whole text is the field and the text becomes empty. Quotes do not
// protect a separator inside them.
std::string extraire_champ2_2(char separateur, std::string& texte) {
  const size_t p = texte.find(separateur);
  std::string champ;
  if (p == std::string::npos) {
    champ = texte;
    texte.clear();
  } else {
    champ = texte.substr(0, p);
    texte.erase(0, p + 1);
  }
  return trim_guillemets_2(champ);
}

// Counts from 1 and works on a copy: field 2 of "a;b;c" is "b". An n below 1 or past the last
// field gives an empty text.
std::string champ_n_2(char separateur, const std::string& texte, int n) {
  std::string reste = texte, champ;
  for (int i = 0; i < n; ++i) champ = extraire_champ2_2(separateur, reste);
  return champ;
}

std::string remplacer_une_fois(const std::string& texte, const std::string& quoi,
                               const std::string& par) {
  if (quoi.empty()) return texte;
  const size_t p = texte.find(quoi);
  if (p == std::string::npos) return texte;
  return texte.substr(0, p) + par + texte.substr(p + quoi.size());
}

std::string coder_VLD1_2(const std::string& texte) { return coder_VLD1(texte); }
std::string decoder_VLD1_2(const std::string& texte) { return decoder_VLD1(texte); }
std::string coder_EFPC_2(const std::string& texte) { return coder_EFPC(texte); }

// The result keeps the marker in front of the decoded text. A text without the marker, or with
// nothing after it, gives an empty result.
std::string decoder_EFPC(const std::string& texte) {
  static const std::string marque = "|EFPC|";
  if (texte.rfind(marque, 0) != 0 || texte.size() == marque.size()) return "";
  return marque + decoder(cle_efpc(), texte.substr(marque.size()));
}

}  // namespace valdore
