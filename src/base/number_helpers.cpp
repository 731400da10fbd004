/*
 * Reads numbers out of texts, writes them at a given width, and measures the time between two
 * date-times. The reading functions use 1-based positions, and those that take the position by
 * reference move it past what they read, so one text can be read field by field. Values too large
 * for a 32-bit result are held at its limit instead of wrapping. The only shared state is the wait
 * cursor callback, set by fixer_curseur_attente and used by attendre_ms.
 */
#include "base/number_helpers.h"

#include "base/seams.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace valdore {

namespace {

// Empty until one is installed; attendre_ms tests it first, because calling an empty std::function
// throws.
std::function<void(bool)> curseur_attente;

int longueur(const std::string& t) { return static_cast<int>(t.size()); }

std::string completer_zeros(std::string chiffres, bool negatif, int largeur) {
  // The minus sign counts in the width: -7 on 4 gives "-007". A number already too long is left
  // whole.
  const int voulu = largeur - (negatif ? 1 : 0);
  if (longueur(chiffres) < voulu)
    chiffres.insert(0, static_cast<size_t>(voulu - longueur(chiffres)), '0');
  return negatif ? "-" + chiffres : chiffres;
}

// The magnitude of n as decimal digits, without a sign (also right for the smallest value).
std::string chiffres_de(int64_t n) {
  // Negated as unsigned, because the smallest int64_t has no positive counterpart and negating it
  // directly would overflow.
  const uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  return std::to_string(m);
}

constexpr int64_t MS_1000_JOURS = 1000LL * 86400 * 1000;

// a - b in milliseconds, saturated as the date-time differences want it; sets sature when
// one lies more than 1000 days beyond the other.
int32_t saturation(int64_t d) {
  if (d > MS_1000_JOURS) return INT32_MAX;
  if (d < -MS_1000_JOURS) return -INT32_MAX;
  // Zero can mean "not saturated" because both limits are nonzero. The lower one is -INT32_MAX, so
  // exchanging the two dates only changes the sign.
  return 0;
}

int64_t ecart_ms(const DateHeure& a, const DateHeure& b, int32_t& sature) {
  const int64_t d = a.en_millisecondes() - b.en_millisecondes();
  sature = saturation(d);
  return d;
}

// ms / unite rounded to the nearest, kept within the 32-bit range (a thousand days in
// milliseconds do not fit in it).
int32_t arrondi_division(int64_t ms, int64_t unite) {
  // llround takes halves away from zero: 1500 ms in seconds gives 2, and -1500 ms gives -2. Plain
  // milliseconds skip the conversion to double.
  const int64_t q =
      unite == 1 ? ms : std::llround(static_cast<double>(ms) / static_cast<double>(unite));
  // Matters for milliseconds, which pass the 32-bit limit after about 24.8 days, well before the
  // 1000-day test applies.
  if (q > INT32_MAX) return INT32_MAX;
  if (q < -INT32_MAX) return -INT32_MAX;
  return static_cast<int32_t>(q);
}

int32_t ecart_en(const DateHeure& a, const DateHeure& b, int64_t unite) {
  int32_t sature;
  const int64_t d = ecart_ms(a, b, sature);
  if (sature) return sature;
  return arrondi_division(d, unite);
}

}  // namespace

// ---- reading numbers out of texts ----

int32_t entier_de_texte_pos(const std::string& texte, int& position) {
  // Skips spaces, takes one optional minus, then digits, and leaves the position on the first
  // character not read: " -12x" from 1 gives -12 and position 5. Without digits the result is 0,
  // though the position has still passed the spaces and the minus.
  const int n = longueur(texte);
  if (position < 1) position = 1;
  while (position <= n && texte[position - 1] == ' ') ++position;
  bool negatif = false;
  if (position <= n && texte[position - 1] == '-') {
    negatif = true;
    ++position;
  }
  int64_t valeur = 0;
  bool deborde = false;
  while (position <= n && est_chiffre(texte[position - 1])) {
    if (!deborde) {
      valeur = valeur * 10 + (texte[position - 1] - '0');
      // One more than INT32_MAX is let through, since 2147483648 is valid after a minus. Once over
      // the limit, digits are still skipped so that the position ends after the whole number.
      if (valeur > static_cast<int64_t>(INT32_MAX) + 1) deborde = true;
    }
    ++position;
  }
  if (negatif) {
    if (deborde) return INT32_MIN;
    return static_cast<int32_t>(-valeur);
  }
  if (deborde || valeur > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(valeur);
}

int32_t entier_de_texte(const std::string& texte, int debut) {
  // debut is a copy, so the caller's own position does not move.
  return entier_de_texte_pos(texte, debut);
}

double lire_decimal(const std::string& texte, int& position) {
  const int n = longueur(texte);
  if (position < 1) position = 1;
  const int debut = position;
  int points = 0;
  while (position <= n) {
    const char c = texte[position - 1];
    if (c == '.') {
      // A second point is read but makes the result 0: "1.2.3" is passed over whole. A third one
      // stops the reading.
      if (points == 2) break;
      ++points;
    } else if (!est_chiffre(c)) {
      break;
    }
    ++position;
  }
  if (position == debut || points > 1) return 0.0;
  const char* d = texte.data() + (debut - 1);
  const char* f = texte.data() + (position - 1);
  double valeur = 0.0;
  const auto r = std::from_chars(d, f, valeur, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != f) {
    // from_chars wants a digit before the end: "5." and ".5" are still numbers.
    std::string t(d, f);
    // Tested first, because removing the point would leave an empty string, on which front() must
    // not be called.
    if (t == ".") return 0.0;
    if (t.back() == '.') t.pop_back();
    if (t.front() == '.') t.insert(0, "0");
    const auto r2 =
        std::from_chars(t.data(), t.data() + t.size(), valeur, std::chars_format::fixed);
    if (r2.ec != std::errc() || r2.ptr != t.data() + t.size()) return 0.0;
  }
  return valeur;
}

int lire_port(const std::string& texte) {
  if (texte.empty() || texte.find_first_not_of("0123456789") != std::string::npos) return -1;
  // Leading zeros aside, more than five digits is past the last port: no overflow.
  const size_t debut = std::min(texte.find_first_not_of('0'), texte.size());
  if (texte.size() - debut > 5) return -1;
  // A text of zeros only has no digit left and counts as 0, which the range test refuses; "00080"
  // gives 80.
  const int p = debut == texte.size() ? 0 : std::stoi(texte.substr(debut));
  return p >= 1 && p <= 65535 ? p : -1;
}

bool adresse_ipv4_valide(const std::string& texte) {
  int parts = 0, n = -1, chiffres = 0;
  for (size_t k = 0; k <= texte.size(); ++k) {
    // A point is imagined after the end, so that the last part goes through the same test as the
    // others. n is -1 until a digit is seen, which refuses empty parts as in "1..2.3".
    const char c = k < texte.size() ? texte[k] : '.';
    if (c == '.') {
      if (n < 0 || n > 255) return false;
      ++parts;
      n = -1;
      chiffres = 0;
    } else if (c >= '0' && c <= '9') {
      if (++chiffres > 3) return false;
      n = (n < 0 ? 0 : n) * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return parts == 4;
}

bool est_lettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

// An empty text gives true, so a caller that needs a number must test for it separately.
bool que_des_chiffres(const std::string& texte) {
  for (char c : texte)
    if (!est_chiffre(c)) return false;
  return true;
}

int apres_chiffres(const std::string& texte, int position) {
  const int n = longueur(texte);
  if (position < 1) position = 1;
  while (position <= n && est_chiffre(texte[position - 1])) ++position;
  // 0 means that no character follows the digits: "12ab" from 1 gives 3, "12" gives 0.
  return position > n ? 0 : position;
}

// ---- writing numbers ----

std::string entier_sur_n(int64_t n, int largeur) {
  return completer_zeros(chiffres_de(n), n < 0, largeur);
}

std::string zeros_devant(int64_t n, int largeur) { return entier_sur_n(n, largeur); }

std::string cadrer_zeros(const std::string& texte, int largeur) {
  if (largeur <= 0) return "";
  const int l = longueur(texte);
  // Too long a text loses its left end: "12345" on 3 gives "345".
  if (l >= largeur) return texte.substr(static_cast<size_t>(l - largeur));
  return std::string(static_cast<size_t>(largeur - l), '0') + texte;
}

std::string entier_cadre_zeros(int64_t n, int largeur) {
  return cadrer_zeros(std::to_string(n), largeur);
}

std::string milliers(int64_t n) {
  const std::string chiffres = chiffres_de(n);
  std::string r;
  for (size_t i = 0; i < chiffres.size(); ++i) {
    // A space goes in wherever the digits still to write form whole groups of three: 1234567 gives
    // "1 234 567".
    if (i > 0 && (chiffres.size() - i) % 3 == 0) r += ' ';
    r += chiffres[i];
  }
  return n < 0 ? "-" + r : r;
}

std::string pourcentage(int64_t n, int64_t total) {
  if (total == 0) return "0";
  const int64_t v = n * 100 / total;
  if (v == 0) return "0";
  if (v > 0 && v < 10) return "0." + std::to_string(v);
  return std::to_string(v / 10);
}

int32_t min_entier(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t max_entier(int32_t a, int32_t b) { return a > b ? a : b; }
double min_reel(double a, double b) { return a < b ? a : b; }
double max_reel(double a, double b) { return a > b ? a : b; }
std::string bool_en_texte(bool b) { return b ? "1" : "0"; }
int bool_en_entier(bool b) { return b ? 1 : 0; }

// ---- years ----

int annee_sur_quatre_chiffres(int annee, int annee_courante) {
  if (annee < 1 || annee > 99) return annee;
  // Two-digit years up to next year belong to this century: in 2025, 26 gives 2026 and 27 gives
  // 1927.
  return annee <= annee_courante % 100 + 1 ? 2000 + annee : 1900 + annee;
}

int annee_sur_quatre_chiffres(int annee) {
  return annee_sur_quatre_chiffres(annee, horloge().maintenant().annee);
}

// ---- date-times ----

int32_t ecart_secondes(const DateHeure& a, const DateHeure& b) { return ecart_en(a, b, 1000); }
// Positive when a is the later. The last argument is the unit in milliseconds, so 250 ms gives 3
// tenths.
int32_t ecart_dixiemes(const DateHeure& a, const DateHeure& b) { return ecart_en(a, b, 100); }
int32_t ecart_millisecondes(const DateHeure& a, const DateHeure& b) { return ecart_en(a, b, 1); }

void attendre_ms(int n) {
  if (n <= 0) return;
  // Decided once, so that showing and hiding the hourglass go in pairs; waits of 300 ms or less
  // leave the cursor alone.
  const bool sablier = n > 300 && curseur_attente;
  if (sablier) curseur_attente(true);
  // A monotonic clock: the wait ends on time even when the wall clock passes midnight or is
  // set back.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(n);
  while (std::chrono::steady_clock::now() < fin) std::this_thread::sleep_until(fin);
  if (sablier) curseur_attente(false);
}

void fixer_curseur_attente(std::function<void(bool)> montrer_sablier) {
  // Tested before the move, after which the content of montrer_sablier is unspecified.
  noter_couture("fixer_curseur_attente", static_cast<bool>(montrer_sablier));
  curseur_attente = std::move(montrer_sablier);
}

// Returns a copy, which a caller can keep and install again after a temporary change.
std::function<void(bool)> curseur_attente_installe() { return curseur_attente; }

}  // namespace valdore
