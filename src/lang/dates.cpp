/*
 * Holds the behaviour of dates, times of day and chronos as language values: building them in
 * normal form, printing, comparing, reading them from text and calculating with them. The parsers
 * collect digit runs as 64-bit numbers, refuse date parts that do not fit 16 bits, and hand the
 * rest to a constructor or to one of the two date makers, which differ in how they complete short
 * years. Printing has two forms, chosen by the letter R in the options: a quoted one marked with
 * "~", and a plain one. Constructors and destructors keep the count of objects of each kind, so
 * every constructor must count exactly once.
 */
#include "lang/dates.h"

#include "base/console.h"
#include "base/text_helpers.h"
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace valdore {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Digit runs are read saturating, so that no text of any length can overflow.
constexpr int64_t PLAFOND_NOMBRE = 1000000000000LL;

// Moves pos past the whole run even after the value has stopped growing, so the caller finds the
// separator right behind it. The last step starts below the ceiling, so the result stays under ten
// times PLAFOND_NOMBRE. Without a digit it returns 0 and leaves pos alone, which is how StrToDate
// tells a missing number from a typed 0.
int64_t lire_chiffres(const std::string& t, size_t& pos) {
  int64_t n = 0;
  while (pos < t.size() && chiffre(t[pos])) {
    if (n < PLAFOND_NOMBRE) n = n * 10 + (t[pos] - '0');
    ++pos;
  }
  return n;
}

// Must be asked before each narrowing cast to int16_t, which would otherwise change the number
// silently. A number that reached the ceiling of lire_chiffres fails here too.
bool tient_16_bits(int64_t n) {
  return n >= std::numeric_limits<int16_t>::min() && n <= std::numeric_limits<int16_t>::max();
}

// Two digits is a minimum width, not a limit: 5 gives "05" and 125 gives "125".
std::string sur_deux(int64_t n) {
  char b[32];
  std::snprintf(b, sizeof b, "%02lld", static_cast<long long>(n));
  return b;
}

std::string cadrer_a_droite(std::string t, size_t largeur) {
  if (t.size() < largeur) t.insert(0, largeur - t.size(), ' ');
  return t;
}

bool avec_r(const std::string& options) { return options.find('R') != std::string::npos; }

void trace_temps(const std::string& message, const std::string& texte) {
  dvpt(message + " \"" + texte + "\"");
}

}  // namespace

// ---------------------------------------------------------------- Date

Date::Date(int16_t j, int16_t m, int16_t a) : jour(j), mois(m), annee(a) {
  compter_cree(Genre::date);
}

Date::~Date() { compter_libere(Genre::date); }

// The plain form leaves out parts that are 0 and pads on the left to ten characters, so that dates
// line up in a column. The R form is never padded and always writes the year, so the empty date
// prints there as "0" instead of nothing.
std::string Date::en_texte(const std::string& options) const {
  std::string parts;
  if (jour > 0) parts += std::to_string(jour) + "/";
  if (avec_r(options)) {
    // A day without month keeps its month slot ("12/0/2021"), so that the text reads back
    // as day, month and year rather than as month and year.
    if (mois > 0 || jour > 0) parts += std::to_string(mois) + "/";
    parts += std::to_string(annee);
    return "\"~" + prefixe_compte(options, compte) + parts + "\"";
  }
  if (mois > 0) parts += std::to_string(mois) + "/";
  if (annee > 0) parts += std::to_string(annee);
  return cadrer_a_droite(prefixe_compte(options, compte) + parts, 10);
}

// The cast is unchecked, here and in the other comparisons of these classes: the caller must pass
// a non-null value of the same kind.
bool Date::egal(const Alo* autre) const {
  const auto* d = static_cast<const Date*>(autre);
  return jour == d->jour && mois == d->mois && annee == d->annee;
}

// Year, then month, then day. A missing part counts as 0, so 5/2021 without a day comes before
// 1/5/2021.
bool Date::inferieur(const Alo* autre) const {
  const auto* d = static_cast<const Date*>(autre);
  if (annee != d->annee) return annee < d->annee;
  if (mois != d->mois) return mois < d->mois;
  return jour < d->jour;
}

// ---------------------------------------------------------------- Moment

Moment::Moment(int64_t h, int64_t m) {
  // Negative minutes become 0 and borrow nothing from the hours. The carry runs before the hours
  // are bounded, so that the hours it adds are bounded as well: 8 h 75 min becomes 9:15.
  if (m < 0) m = 0;
  if (m >= 60) {
    h += m / 60;
    m %= 60;
  }
  if (h < 0) h = 0;
  // Hours wrap instead of stopping at a maximum, 32000 becoming 0; this keeps the cast to int16_t
  // exact.
  h %= 32000;
  heures = static_cast<int16_t>(h);
  minutes = static_cast<int16_t>(m);
  compter_cree(Genre::moment);
}

Moment::~Moment() { compter_libere(Genre::moment); }

// Hours keep their natural width, so the plain form pads to five characters: " 8:05" stands under
// "10:05".
std::string Moment::en_texte(const std::string& options) const {
  std::string t = std::to_string(heures) + ":" + sur_deux(minutes);
  if (avec_r(options)) return "\"~" + prefixe_compte(options, compte) + t + "\"";
  return cadrer_a_droite(prefixe_compte(options, compte) + t, 5);
}

bool Moment::egal(const Alo* autre) const {
  const auto* o = static_cast<const Moment*>(autre);
  return heures == o->heures && minutes == o->minutes;
}

bool Moment::inferieur(const Alo* autre) const {
  const auto* o = static_cast<const Moment*>(autre);
  if (heures != o->heures) return heures < o->heures;
  return minutes < o->minutes;
}

// ---------------------------------------------------------------- Tchrono

Tchrono::Tchrono(int64_t a, int64_t s, int64_t c) {
  // The carries go from the smallest unit up, because each may push the next one over its limit.
  // For 0 min, 75 s and 130 hundredths: 130 leaves 30 and makes 76 s, which leaves 16 and makes 1
  // min, printed "01:16.30". A negative part is set to 0 only after it has received its carry.
  if (c < 0) c = 0;
  if (c >= 100) {
    s += c / 100;
    c %= 100;
  }
  if (s < 0) s = 0;
  if (s >= 60) {
    a += s / 60;
    s %= 60;
  }
  if (a < 0) a = 0;
  a %= 32000;
  minutes = static_cast<int16_t>(a);
  secondes = static_cast<int16_t>(s);
  centiemes = static_cast<int16_t>(c);
  compter_cree(Genre::chrono);
}

Tchrono::~Tchrono() { compter_libere(Genre::chrono); }

// The doubled "~" sets a chrono apart from dates and times of day, whose readable form has a
// single one.
std::string Tchrono::en_texte(const std::string& options) const {
  std::string t = sur_deux(minutes) + ":" + sur_deux(secondes) + "." + sur_deux(centiemes);
  if (avec_r(options)) return "\"~~" + prefixe_compte(options, compte) + t + "\"";
  return prefixe_compte(options, compte) + t;
}

bool Tchrono::egal(const Alo* autre) const {
  const auto* o = static_cast<const Tchrono*>(autre);
  return minutes == o->minutes && secondes == o->secondes && centiemes == o->centiemes;
}

bool Tchrono::inferieur(const Alo* autre) const {
  const auto* o = static_cast<const Tchrono*>(autre);
  if (minutes != o->minutes) return minutes < o->minutes;
  if (secondes != o->secondes) return secondes < o->secondes;
  return centiemes < o->centiemes;
}

// ---------------------------------------------------------------- dates

Date* nouvelle_date(int16_t jour, int16_t mois, int16_t annee) {
  int a = annee;
  // The empty date must escape the century rule: its year 0 would become 2000 and date_vide would
  // no longer recognise it.
  if (jour != 0 || mois != 0 || annee != 0) {
    if (a < 20)
      a += 2000;
    else if (a < 100)
      a += 1900;
  }
  return new Date(jour, mois, static_cast<int16_t>(a));
}

Date* nouvelle_date_saisie(int16_t jour, int16_t mois, int16_t annee) {
  // Year 0 is left to nouvelle_date, which looks at all three parts and so can tell the empty date
  // from a year 0 typed beside a day or month.
  if (annee >= 1 && annee <= 99)
    return new Date(jour, mois, static_cast<int16_t>(annee_sur_quatre_chiffres(annee)));
  return nouvelle_date(jour, mois, annee);
}

bool est_date(const Alo* v) { return v && v->genre() == Genre::date; }

bool date_vide(const Alo* v) {
  if (!est_date(v)) return true;
  const auto* d = static_cast<const Date*>(v);
  return d->jour == 0 && d->mois == 0 && d->annee == 0;
}

void verif_date(const std::string& contexte, const Alo* v) {
  if (!est_date(v)) erreur_alo(contexte + " n'est pas une date", v);
}

void verif_date_ou_nil(const std::string& contexte, const Alo* v) {
  if (v) verif_date(contexte, v);
}

Date* StrToDate(const std::string& texte) {
  const std::string t = trim_espaces(texte);
  // Up to three signed integers, each followed by blanks and one separator (any character
  // that is not a digit), the blanks after it skipped too; a blank alone also separates.
  int64_t n[3] = {0, 0, 0};
  // Number of digits typed in each part, needed because "0" and "00" have the same value but
  // different meanings below.
  size_t chiffres[3] = {0, 0, 0};
  int parties = 0;
  size_t pos = 0;
  auto sauter_blancs = [&] {
    while (pos < t.size() && t[pos] == ' ') ++pos;
  };
  for (int i = 0; i < 3; ++i) {
    sauter_blancs();
    bool negatif = false;
    // A minus counts as a sign only where a part begins. In "12-05-2020" each hyphen has already
    // been consumed as the separator after the previous number, so the month is 5; in "12--5" the
    // second hyphen makes -5.
    if (pos < t.size() && t[pos] == '-') {
      negatif = true;
      ++pos;
    }
    const size_t debut = pos;
    n[i] = lire_chiffres(t, pos);
    if (pos == debut) break;
    if (negatif) n[i] = -n[i];
    chiffres[i] = pos - debut;
    parties = i + 1;
    sauter_blancs();
    if (pos >= t.size()) break;
    // When blanks alone separate two numbers, pos already stands on the next digit, which must not
    // be skipped. Whatever follows the third part is ignored.
    if (!chiffre(t[pos])) ++pos;
  }
  // The parts by how many were typed: a year alone, month and year, or day, month and year;
  // a single run of more than five digits is a packed date.
  int64_t jour = 0, mois = 0, annee = 0;
  // The value decides, not the number of digits, so a leading zero does no harm: "01052020" is
  // read as 1052020, which gives day 1, month 5, year 2020.
  if (parties == 1 && n[0] > 1000000) {
    jour = n[0] / 1000000;
    mois = (n[0] / 10000) % 100;
    annee = n[0] % 10000;
  } else if (parties == 1 && n[0] > 10000) {
    // The same with a short year: "010520" is read as 10520, giving day 1, month 5, year 20, whose
    // century is added at the end by nouvelle_date_saisie.
    jour = n[0] / 10000;
    mois = (n[0] / 100) % 100;
    annee = n[0] % 100;
  } else if (parties == 1) {
    annee = n[0];
  } else if (parties == 2) {
    mois = n[0];
    annee = n[1];
  } else if (parties == 3) {
    jour = n[0];
    mois = n[1];
    annee = n[2];
  }
  if (!tient_16_bits(jour) || !tient_16_bits(mois) || !tient_16_bits(annee)) return nullptr;
  // A year typed "00" alone is the year 2000, as the pivot gives it; "0" stays the empty date.
  if (parties == 1 && annee == 0 && chiffres[0] == 2) return new Date(0, 0, 2000);
  return nouvelle_date_saisie(static_cast<int16_t>(jour), static_cast<int16_t>(mois),
                              static_cast<int16_t>(annee));
}

// Everything between digit runs is skipped, so a hyphen is never a sign here. Parts not found stay
// 0: "2021-05" gives May 2021 without a day, and "0000-00-00" the empty date. The numbers are
// passed on in reverse, since the date makers take the day first.
Date* IsoToDate(const std::string& texte) {
  int64_t n[3] = {0, 0, 0};
  int lus = 0;
  size_t pos = 0;
  while (lus < 3 && pos < texte.size()) {
    if (chiffre(texte[pos]))
      n[lus++] = lire_chiffres(texte, pos);
    else
      ++pos;
  }
  if (lus == 0) return nullptr;
  if (!tient_16_bits(n[0]) || !tient_16_bits(n[1]) || !tient_16_bits(n[2])) return nullptr;
  return nouvelle_date_saisie(static_cast<int16_t>(n[2]), static_cast<int16_t>(n[1]),
                              static_cast<int16_t>(n[0]));
}

DateHeure DateToDateTime(const Alo* v) {
  if (est_date(v)) {
    const auto* d = static_cast<const Date*>(v);
    if (d->annee > 0 && jour_du_calendrier(d->annee, d->mois, d->jour))
      return DateHeure{d->annee, d->mois, d->jour, 0, 0, 0, 0};
  }
  return horloge().maintenant();
}

// Passing through text gives the result the 16-bit check and the short-year handling of StrToDate;
// the time parts are dropped.
Date* DateTimeToDate(const DateHeure& dt) {
  return StrToDate(std::to_string(dt.jour) + "/" + std::to_string(dt.mois) + "/" +
                   std::to_string(dt.annee));
}

Date* ajouter_jours(const Alo* v, int n) {
  if (!est_date(v)) return nullptr;
  const auto* d = static_cast<const Date*>(v);
  // An incomplete date has no place on the calendar to count from. A new object is still returned,
  // so the caller never receives its own argument back.
  if (d->jour <= 0 || d->mois <= 0 || d->mois > 12 || d->annee <= 0)
    return new Date(d->jour, d->mois, d->annee);
  int64_t a = 0;
  int m = 0, j = 0;
  // Counting starts at the first of the month, which exists for every month, and adds the day as
  // an offset; this is what lets a day past the month's end run on. 31/1/2021 plus 1 is 1 January
  // plus 30 plus 1 days, hence 1/2/2021.
  date_de_jours(jours_depuis_1970(d->annee, d->mois, 1) + (d->jour - 1) + n, a, m, j);
  // A result whose year falls outside 1 to 32767 cannot be stored, and a copy of the starting date
  // is returned instead.
  if (!tient_16_bits(a) || a <= 0) return new Date(d->jour, d->mois, d->annee);
  return new Date(static_cast<int16_t>(j), static_cast<int16_t>(m), static_cast<int16_t>(a));
}

std::string date_iso(const Alo* v) {
  // date_vide also accepts nil and other kinds, so the cast below is reached only with a real
  // date. A partly filled date keeps its zeros: the year 2021 alone gives "2021-00-00".
  if (date_vide(v)) return "1000-01-01";
  const auto* d = static_cast<const Date*>(v);
  char b[48];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d->annee, d->mois, d->jour);
  return b;
}

std::string date_avec_separateur(const Alo* v, char sep) {
  if (!est_date(v)) return "";
  const auto* d = static_cast<const Date*>(v);
  if (d->jour < 1 || d->jour > 31 || d->mois < 1 || d->mois > 12 || d->annee < 1901 ||
      d->annee > 2099)
    return "";
  char b[32];
  std::snprintf(b, sizeof b, "%02d%c%02d%c%04d", d->jour, sep, d->mois, sep, d->annee);
  return b;
}

// ---------------------------------------------------------------- times of day

Moment* nouveau_moment(int64_t heures, int64_t minutes) { return new Moment(heures, minutes); }

Moment* StrToMoment(const std::string& texte) {
  return static_cast<Moment*>(lire_temps('M', texte));
}

std::string moment_hhmm(const Alo* v) {
  if (!v || v->genre() != Genre::moment) return "";
  const auto* m = static_cast<const Moment*>(v);
  return sur_deux(m->heures) + ":" + sur_deux(m->minutes);
}

// A plain difference within one count of minutes, with no wrap at midnight: 23:50 and 0:10 are
// 1420 minutes apart, not 20.
int ecart_moments(const Alo* a, const Alo* b) {
  if (!a || !b || a->genre() != Genre::moment || b->genre() != Genre::moment) return 0;
  const auto* x = static_cast<const Moment*>(a);
  const auto* y = static_cast<const Moment*>(b);
  return std::abs((x->heures * 60 + x->minutes) - (y->heures * 60 + y->minutes));
}

Moment* somme_moments(const Alo* a, const Alo* b) {
  if (!a || !b || a->genre() != Genre::moment || b->genre() != Genre::moment) return nullptr;
  const auto* x = static_cast<const Moment*>(a);
  const auto* y = static_cast<const Moment*>(b);
  // The constructor does the carrying: 10:45 plus 1:30 arrives as 11 h 75 min and becomes 12:15.
  return new Moment(int64_t{x->heures} + y->heures, int64_t{x->minutes} + y->minutes);
}

// ---------------------------------------------------------------- chronos

std::string chrono_texte(const Alo* v) { return chrono_texte_cc(v, false); }

// Hundredths left out are cut, not rounded: 1 min 16.99 s gives "01:16".
std::string chrono_texte_cc(const Alo* v, bool avec_centiemes) {
  if (!v || v->genre() != Genre::chrono) return "";
  const auto* c = static_cast<const Tchrono*>(v);
  std::string t = sur_deux(c->minutes) + ":" + sur_deux(c->secondes);
  if (avec_centiemes) t += "." + sur_deux(c->centiemes);
  return t;
}

// ---------------------------------------------------------------- the parser

Alo* lire_temps(char genre, const std::string& texte) {
  // Trim blanks and control characters at both ends.
  size_t d = 0, f = texte.size();
  while (d < f && static_cast<unsigned char>(texte[d]) <= ' ') ++d;
  while (f > d && static_cast<unsigned char>(texte[f - 1]) <= ' ') --f;
  // Kept whole for the traces, while t is shortened at the point.
  const std::string trimme = texte.substr(d, f - d);
  if (trimme.empty()) return nullptr;

  // Hundredths after the first point; the text is cut before it.
  std::string t = trimme;
  int64_t centiemes = 0;
  const size_t point = t.find('.');
  const bool avec_point = point != std::string::npos;
  if (avec_point) {
    // The first digit counts tens of hundredths: ".5" is 50 and ".05" is 5. Digits after the
    // second are dropped, so ".349" is 34.
    if (point + 1 < t.size() && chiffre(t[point + 1])) {
      centiemes = (t[point + 1] - '0') * 10;
      if (point + 2 < t.size() && chiffre(t[point + 2])) centiemes += t[point + 2] - '0';
    }
    t.resize(point);
  }

  // Split into one to three numbers around one separator.
  int64_t n[3] = {0, 0, 0};
  // Stays 0 when the text ends on a separator. Dates and chronos then refuse it, while a time of
  // day does not look at the count and reads "10:" as 10:00.
  int compte = 0;
  char sep = 0;
  bool echec = false;
  size_t pos = 0;
  if (t.empty() || !chiffre(t[0])) {
    echec = true;
  } else {
    n[0] = lire_chiffres(t, pos);
    if (pos == t.size()) {
      compte = 1;
    } else {
      // Any character that is not a digit is taken as the separator here; a second one must be the
      // same, and nothing may follow the third number. Whether the separator suits the kind is
      // decided further down.
      sep = t[pos++];
      if (pos == t.size()) {
        compte = 0;
      } else {
        n[1] = lire_chiffres(t, pos);
        if (pos == t.size()) {
          compte = 2;
        } else if (t[pos] != sep) {
          echec = true;
        } else if (++pos == t.size()) {
          compte = 0;
        } else {
          n[2] = lire_chiffres(t, pos);
          if (pos != t.size())
            echec = true;
          else
            compte = 3;
        }
      }
    }
  }
  if (echec) {
    trace_temps("date ou moment ou chrono incorrect", trimme);
    return nullptr;
  }

  // A number alone shows no separator and gets the one its kind implies: "2020" is a year for 'D'
  // and '?', an hour for 'M'. A point marks hundredths, so it leads to ':'.
  if (sep == 0) sep = avec_point ? ':' : ((genre == 'D' || genre == '?') ? '/' : ':');
  if (genre == '?') genre = sep == '/' ? 'D' : (sep == ':' ? 'M' : '?');

  if (sep == '/') {
    if (genre == 'C' || genre == 'M') {
      trace_temps("moment ou chrono incorrect", trimme);
      return nullptr;
    }
    int64_t j = 0, m = 0, a = 0;
    if (compte == 1) {
      a = n[0];
    } else if (compte == 2) {
      m = n[0];
      a = n[1];
    } else if (compte == 3) {
      j = n[0];
      m = n[1];
      a = n[2];
    } else {
      trace_temps("date ou moment ou chrono incorrect", trimme);
      return nullptr;
    }
    if (!tient_16_bits(j) || !tient_16_bits(m) || !tient_16_bits(a)) {
      trace_temps("date incorrecte", trimme);
      return nullptr;
    }
    return nouvelle_date(static_cast<int16_t>(j), static_cast<int16_t>(m), static_cast<int16_t>(a));
  }
  if (sep == ':') {
    if (genre == 'D') {
      trace_temps("date incorrecte", trimme);
      return nullptr;
    }
    // No range check is needed, as the constructor carries and wraps. A third number is ignored:
    // "10:30:15" gives 10:30.
    if (genre == 'M') return nouveau_moment(n[0], n[1]);
    if (genre == 'C') {
      // A number alone is seconds, not minutes: "75.5" becomes 75 s and 50 hundredths, normalised
      // to 1 min 15.50 s.
      if (compte == 1) return new Tchrono(0, n[0], centiemes);
      if (compte == 2) return new Tchrono(n[0], n[1], centiemes);
      trace_temps("chrono incorrect", trimme);
      return nullptr;
    }
  }
  // Reached with a separator other than "/" and ":", and with a kind letter that the branches
  // above do not handle.
  trace_temps("date ou moment ou chrono incorrect", trimme);
  return nullptr;
}

}  // namespace valdore
