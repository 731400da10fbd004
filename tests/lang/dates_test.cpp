// Dates, times of day and chronos: normalising, the century rules, parsing, printing,
// comparing and the small calculations.
#include "base/console.h"
#include "base/errors.h"
#include "base/number_helpers.h"
#include "lang/dates.h"
#include "lang/values.h"
#include "support/value_balance.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

// Checks the date, time-of-day and chrono values by building them through factories, constructors
// and text parsers, then comparing fields, printed texts and order with expected results. Most
// tests walk a table of cases, and the heap values they make are handed back through libere, which
// also accepts the null that a refused text gives. Global state a test changes, such as the
// development mode or the installed clock, is put back before that test ends.
class Dates : public TestValeurs {
 protected:
  // Frees a value made by the code under test.
  static void libere(Alo* v) { liberer(v); }

  // The kind is asserted before the cast, so a null or a value of another kind never reaches the
  // field reads. A failed ASSERT leaves this helper but not the calling test, which goes on to
  // free the value.
  static void attendre_date(Alo* v, int j, int m, int a) {
    ASSERT_TRUE(est_date(v)) << AloToStr(v);
    const auto* d = static_cast<Date*>(v);
    EXPECT_EQ(d->jour, j);
    EXPECT_EQ(d->mois, m);
    EXPECT_EQ(d->annee, a);
  }
};

TEST_F(Dates, CenturyRuleOfStoredDates) {
  struct Cas {
    int16_t j, m, a;
    int attendue;
  };
  // Stored two-digit years follow a fixed split: 19 becomes 2019 while 20 becomes 1920. Year 0
  // becomes 2000 as soon as a day or month is given, and stays 0 when all three parts are 0, which
  // is the empty date.
  const Cas cas[] = {{0, 0, 0, 0},     {1, 1, 0, 2000}, {1, 1, 99, 1999},   {1, 1, 19, 2019},
                     {1, 1, 20, 1920}, {0, 5, 7, 2007}, {5, 3, 2021, 2021}, {0, 0, 5, 2005}};
  for (const Cas& c : cas) {
    Date* d = nouvelle_date(c.j, c.m, c.a);
    EXPECT_EQ(d->annee, c.attendue) << c.j << "/" << c.m << "/" << c.a;
    EXPECT_EQ(d->jour, c.j);
    EXPECT_EQ(d->mois, c.m);
    // A new value starts with a reference count of 0, so the test that asked for it has to free
    // it.
    EXPECT_EQ(d->compte, 0);
    libere(d);
  }
}

TEST_F(Dates, TypedTwoDigitYearsUseTheSlidingPivot) {
  // 21 is 2021 and 99 is 1999 whatever the year the tests run in (from 2020 to 2097).
  Date* d = nouvelle_date_saisie(1, 2, 21);
  attendre_date(d, 1, 2, 2021);
  libere(d);
  d = nouvelle_date_saisie(1, 2, 99);
  attendre_date(d, 1, 2, 1999);
  libere(d);
  // Year 0 and the empty date are as for stored dates.
  d = nouvelle_date_saisie(1, 2, 0);
  attendre_date(d, 1, 2, 2000);
  libere(d);
  d = nouvelle_date_saisie(0, 0, 0);
  EXPECT_TRUE(date_vide(d));
  libere(d);
}

TEST_F(Dates, StrToDateForms) {
  struct Cas {
    const char* texte;
    int j, m, a;
  };
  // The sliding pivot depends on the current year, so the expected years for 20 and 21 are
  // computed by the same rule instead of being written as constants.
  const int a20 = annee_sur_quatre_chiffres(20);
  const int a21 = annee_sur_quatre_chiffres(21);
  // Parts are aligned on the year: one part is a year, two are month and year, three are day,
  // month and year, and whatever is absent is 0. So "12/05/" has two parts, 12 and 05, and reads
  // as month 12 of the year for 05.
  const Cas cas[] = {
      {"12052020", 12, 5, 2020},  // ddmmyyyy packed
      {"1052020", 1, 5, 2020},    // d mm yyyy packed
      {"120520", 12, 5, a20},     // ddmmyy packed, sliding pivot
      {"05/2020", 0, 5, 2020},    // month and year
      {"2020", 0, 0, 2020},       // year alone
      {"  12/5/2021  ", 12, 5, 2021},
      {"12-5-2021", 12, 5, 2021},
      {"12.05.21", 12, 5, a21},
      {"12/5/99", 12, 5, 1999},
      {"", 0, 0, 0},
      // A part 0 stays in its place: "00" is the year 2000, not a missing part that would
      // shift the day into the month.
      {"15/06/00", 15, 6, 2000},
      {"01/01/00", 1, 1, 2000},
      {"010100", 1, 1, 2000},  // ddmmyy packed with the year 00
      {"06/00", 0, 6, 2000},
      {"00", 0, 0, 2000},
      {"0", 0, 0, 0},  // a lone 0 is still the empty date
      {"0/5/2021", 0, 5, 2021},
      {"12/0/2021", 12, 0, 2021},
      // Blanks around the separators are ignored.
      {"12 / 05 / 2020", 12, 5, 2020},
      {" 12 /5/ 2021", 12, 5, 2021},
      {"12 - 5 - 21", 12, 5, a21},
      {"12 5 2021", 12, 5, 2021},  // blanks alone separate too
      {"05 / 2020", 0, 5, 2020},
      {"12/05/", 0, 12, annee_sur_quatre_chiffres(5)},  // a trailing separator: month and year
  };
  for (const Cas& c : cas) {
    // The checks sit in a shared helper whose failure lines are the same for every row; the trace
    // adds the text being parsed.
    SCOPED_TRACE(c.texte);
    Date* d = StrToDate(c.texte);
    attendre_date(d, c.j, c.m, c.a);
    libere(d);
  }
  // A part beyond 16 bits is refused rather than wrapped into another date.
  EXPECT_EQ(StrToDate("1/1/40000"), nullptr);
  // Twenty nines exceed even a 64-bit integer, so this row also covers overflow while the digits
  // are being read.
  EXPECT_EQ(StrToDate("99999999999999999999"), nullptr);
}

TEST_F(Dates, IsoToDate) {
  Date* d = IsoToDate("2021-05-12");
  attendre_date(d, 12, 5, 2021);
  libere(d);
  // Slashes, single-digit parts and a time after the day are accepted: "2021/5/2T10:00" gives
  // 2/5/2021 and the time is dropped.
  d = IsoToDate("2021/5/2T10:00");
  attendre_date(d, 2, 5, 2021);
  libere(d);
  EXPECT_EQ(IsoToDate("no date"), nullptr);
  EXPECT_EQ(IsoToDate("70000-01-01"), nullptr);
}

TEST_F(Dates, NormalisingMomentsAndChronos) {
  struct CasM {
    int64_t h, m;
    int eh, em;
  };
  // Negative parts become 0, minutes carry into hours, and hours then wrap at 32000. So 1 h 135
  // min is 3:15, 32005 h is 5 h, and 31999 h 60 min reaches 32000 and falls to 0: the carry has to
  // come before the wrap.
  const CasM moments[] = {{1, 135, 3, 15},  {-5, -5, 0, 0},    {14, 59, 14, 59},
                          {32005, 0, 5, 0}, {31999, 60, 0, 0}, {0, 600000, 10000, 0}};
  for (const CasM& c : moments) {
    Moment* m = nouveau_moment(c.h, c.m);
    EXPECT_EQ(m->heures, c.eh) << c.h << ":" << c.m;
    EXPECT_EQ(m->minutes, c.em) << c.h << ":" << c.m;
    libere(m);
  }
  struct CasC {
    int64_t a, s, c;
    const char* texte;
  };
  // Carries run from hundredths to seconds to minutes: 59 s and 150 hundredths make 60 s 50, hence
  // 01:00.50. Negative parts become 0 and 32000 minutes wrap to 0, as for hours.
  const CasC chronos[] = {{0, 59, 150, "01:00.50"},
                          {-1, -1, -1, "00:00.00"},
                          {2, 125, 5, "04:05.05"},
                          {32000, 0, 0, "00:00.00"},
                          {0, 0, 6000, "01:00.00"}};
  for (const CasC& c : chronos) {
    Tchrono* t = new Tchrono(c.a, c.s, c.c);
    EXPECT_EQ(chrono_texte_cc(t, true), c.texte);
    libere(t);
  }
}

TEST_F(Dates, PrintedForms) {
  struct Cas {
    Alo* valeur;
    const char* options;
    const char* attendu;
  };
  Alo* d = new Date(12, 5, 2021);
  Alo* vide = new Date(0, 0, 0);
  Alo* mois = new Date(0, 5, 2021);
  Alo* jour_sans_mois = new Date(12, 0, 2021);
  Alo* m = new Moment(14, 5);
  Alo* m9 = new Moment(9, 5);
  Alo* c = new Tchrono(3, 25, 40);
  // Without options a date is right-aligned on ten characters and a time of day on five. R gives
  // the quoted form, marked "~" for dates and times of day but "~~" for chronos, which keeps
  // "14:05" and "03:25.40" apart on reading. N adds the "<0>" part and combines with R.
  const Cas cas[] = {
      {d, "", " 12/5/2021"},
      {d, "R", "\"~12/5/2021\""},
      {d, "RN", "\"~<0>12/5/2021\""},
      {d, "N", "<0>12/5/2021"},
      {vide, "", "          "},
      {vide, "R", "\"~0\""},
      {mois, "", "    5/2021"},
      {mois, "R", "\"~5/2021\""},
      // A day without month keeps its month slot, so that it reads back as it was.
      {jour_sans_mois, "R", "\"~12/0/2021\""},
      {m, "", "14:05"},
      {m9, "", " 9:05"},
      {m, "R", "\"~14:05\""},
      {c, "", "03:25.40"},
      {c, "R", "\"~~03:25.40\""},
      {c, "RN", "\"~~<0>03:25.40\""},
  };
  for (const Cas& k : cas) EXPECT_EQ(k.valeur->en_texte(k.options), k.attendu) << k.attendu;
  // AloToStr gives the text without the padding seen above, so an empty date is an empty string
  // here and not ten blanks.
  EXPECT_EQ(AloToStr(vide), "");
  EXPECT_EQ(AloToStr(d), "12/5/2021");
  for (Alo* v : {d, vide, mois, jour_sans_mois, m, m9, c}) libere(v);
}

TEST_F(Dates, ComparisonsAndOrder) {
  Alo* a = new Date(12, 5, 2021);
  Alo* b = new Date(12, 5, 2021);
  // Each later date is smaller in a lower field, so comparing in the wrong order would fail:
  // 1/1/2022 has a smaller day and month than 12/5/2021.
  Alo* plus_tard_annee = new Date(1, 1, 2022);
  Alo* plus_tard_mois = new Date(1, 6, 2021);
  Alo* plus_tard_jour = new Date(13, 5, 2021);
  EXPECT_TRUE(egal_alo(a, b));
  EXPECT_TRUE(egal_souple_alo(a, b));
  EXPECT_FALSE(inf(a, b));
  for (Alo* x : {plus_tard_annee, plus_tard_mois, plus_tard_jour}) {
    EXPECT_TRUE(inf(a, x)) << AloToStr(x);
    EXPECT_FALSE(inf(x, a)) << AloToStr(x);
    EXPECT_FALSE(egal_alo(a, x));
  }
  // Year before month before day.
  EXPECT_TRUE(inf(plus_tard_jour, plus_tard_mois));
  EXPECT_TRUE(inf(plus_tard_mois, plus_tard_annee));

  // The same trap for chronos: 1:20.50 has more hundredths than 1:30.00 but comes first because
  // its seconds are fewer.
  Alo* c1 = new Tchrono(1, 30, 0);
  Alo* c2 = new Tchrono(1, 20, 50);
  EXPECT_TRUE(inf(c2, c1));
  EXPECT_FALSE(inf(c1, c2));
  Alo* m1 = new Moment(13, 50);
  Alo* m2 = new Moment(14, 5);
  Alo* m3 = new Moment(14, 5);
  EXPECT_TRUE(inf(m1, m2));
  EXPECT_TRUE(egal_alo(m2, m3));
  EXPECT_FALSE(inf(m2, m3));
  for (Alo* v : {a, b, plus_tard_annee, plus_tard_mois, plus_tard_jour, c1, c2, m1, m2, m3})
    libere(v);
}

TEST_F(Dates, LireTempsReadsAllThreeKinds) {
  enum Sorte { rien, date, moment, chrono };
  struct Cas {
    char genre;
    const char* texte;
    Sorte sorte;
    // A negative a marks a chrono row whose exact value is not checked, just that it came out
    // normalised.
    int a, b, c;  // day, month, year / hours, minutes / minutes, seconds, hundredths
  };
  // The letter restricts the kinds allowed: D date, M time of day, C chrono, ? a date or time of
  // day picked by the separator. It also decides what a lone number means: "12" under D is the
  // year 2012, "10" under M is 10 hours, "25" under C is 25 seconds. Chrono decimals are a
  // fraction of a second cut to two digits, so ".4" is 40 hundredths and ".123" is 12.
  const Cas cas[] = {
      {'?', "12/5/2021", date, 12, 5, 2021},
      {'?', "5/2021", date, 0, 5, 2021},
      {'?', "2021", date, 0, 0, 2021},
      {'?', "12/5/21", date, 12, 5, 1921},  // stored dates keep the fixed century rule
      {'?', "0", date, 0, 0, 0},
      {'?', "14:05", moment, 14, 5, 0},
      {'?', "14.5", moment, 14, 0, 0},  // a point makes the separator ":"
      {'?', " \t14:05\r ", moment, 14, 5, 0},
      {'C', "03:25.4", chrono, 3, 25, 40},
      {'C', "25.4", chrono, 0, 25, 40},
      {'C', "25.05", chrono, 0, 25, 5},
      {'C', "25.123", chrono, 0, 25, 12},
      {'C', "25", chrono, 0, 25, 0},
      {'M', "10", moment, 10, 0, 0},
      {'M', "8:30", moment, 8, 30, 0},
      {'M', "12:", moment, 12, 0, 0},   // a separator that ends the text: count 0, unchecked
      {'M', "1:2:3", moment, 1, 2, 0},  // the count is not checked for times of day
      {'D', "12/5/2021", date, 12, 5, 2021},
      {'D', "12", date, 0, 0, 2012},
      {'D', "12//2021", date, 12, 0, 2021},
      // refusals
      {'D', "14:05", rien, 0, 0, 0},
      {'C', "12/5", rien, 0, 0, 0},
      {'M', "12/5", rien, 0, 0, 0},
      {'C', "1:2:3", rien, 0, 0, 0},
      {'C', "1:", rien, 0, 0, 0},
      {'?', "12/5/", rien, 0, 0, 0},
      {'?', "12/", rien, 0, 0, 0},
      {'?', "12x5", rien, 0, 0, 0},
      {'?', "12/5x", rien, 0, 0, 0},
      {'?', "1/2/3/4", rien, 0, 0, 0},
      {'?', "a12", rien, 0, 0, 0},
      {'?', ".5", rien, 0, 0, 0},
      {'?', "", rien, 0, 0, 0},
      {'?', "   ", rien, 0, 0, 0},
      {'?', "1/1/99999", rien, 0, 0, 0},
      {'C', "99999999999999999999999999:99999999999999999999", chrono, -1, -1, -1},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::string(1, k.genre) + " \"" + k.texte + "\"");
    Alo* v = lire_temps(k.genre, k.texte);
    switch (k.sorte) {
      case rien:
        EXPECT_EQ(v, nullptr) << AloToStr(v);
        break;
      case date:
        attendre_date(v, k.a, k.b, k.c);
        break;
      case moment:
        ASSERT_TRUE(v && v->genre() == Genre::moment) << AloToStr(v);
        EXPECT_EQ(static_cast<Moment*>(v)->heures, k.a);
        EXPECT_EQ(static_cast<Moment*>(v)->minutes, k.b);
        break;
      case chrono: {
        ASSERT_TRUE(v && v->genre() == Genre::chrono) << AloToStr(v);
        auto* t = static_cast<Tchrono*>(v);
        if (k.a >= 0) {
          EXPECT_EQ(t->minutes, k.a);
          EXPECT_EQ(t->secondes, k.b);
          EXPECT_EQ(t->centiemes, k.c);
        } else {
          // Huge numbers are read saturating: a normalised chrono, whatever it is.
          EXPECT_LT(t->minutes, 32000);
          EXPECT_LT(t->secondes, 60);
        }
        break;
      }
    }
    libere(v);
  }
}

TEST_F(Dates, LireTempsTracesItsRefusals) {
  const bool dev = mode_developpement();
  fixer_mode_developpement(true);
  // Lines left by earlier tests would otherwise be searched along with the ones traced here.
  vider_lignes_console();
  EXPECT_EQ(lire_temps('D', "14:05"), nullptr);
  EXPECT_EQ(lire_temps('C', "1:2:3"), nullptr);
  EXPECT_EQ(lire_temps('M', "1/2"), nullptr);
  EXPECT_EQ(lire_temps('?', "x"), nullptr);
  EXPECT_EQ(lire_temps('?', "  "), nullptr);  // an empty text: nothing traced
  std::string tout;
  for (const std::string& l : lignes_console()) tout += l + "\n";
  // The lines are already copied into tout, so the mode can be restored before the checks.
  fixer_mode_developpement(dev);
  EXPECT_NE(tout.find("date incorrecte \"14:05\""), std::string::npos) << tout;
  EXPECT_NE(tout.find("chrono incorrect \"1:2:3\""), std::string::npos) << tout;
  EXPECT_NE(tout.find("moment ou chrono incorrect \"1/2\""), std::string::npos) << tout;
  EXPECT_NE(tout.find("date ou moment ou chrono incorrect \"x\""), std::string::npos) << tout;
  // A refusal quotes the text it rejects, so two quotes in a row would mean the blank text had
  // been traced as an empty one.
  EXPECT_EQ(tout.find("\"\""), std::string::npos) << tout;
}

TEST_F(Dates, CalculationsOnTimesOfDay) {
  Alo* a = new Moment(14, 5);
  Alo* b = new Moment(13, 50);
  EXPECT_EQ(ecart_moments(a, b), 15);
  // The gap is absolute: 14:05 and 13:50 are 15 minutes apart in either order.
  EXPECT_EQ(ecart_moments(b, a), 15);
  EXPECT_EQ(ecart_moments(a, nullptr), 0);
  Moment* s = somme_moments(a, b);
  ASSERT_NE(s, nullptr);
  // A sum does not wrap at midnight: 14:05 plus 13:50 stays 27:55.
  EXPECT_EQ(moment_hhmm(s), "27:55");
  EXPECT_EQ(somme_moments(a, IntToEnt(3)), nullptr);
  EXPECT_EQ(moment_hhmm(IntToEnt(3)), "");
  EXPECT_EQ(moment_hhmm(b), "13:50");
  Moment* m = StrToMoment("8");
  EXPECT_EQ(moment_hhmm(m), "08:00");
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (Alo* v : {a, b, static_cast<Alo*>(s), static_cast<Alo*>(m)}) libere(v);
}

TEST_F(Dates, ChronoTexts) {
  Alo* c = new Tchrono(3, 5, 7);
  EXPECT_EQ(chrono_texte(c), "03:05");
  EXPECT_EQ(chrono_texte_cc(c, true), "03:05.07");
  EXPECT_EQ(chrono_texte_cc(c, false), "03:05");
  EXPECT_EQ(chrono_texte(IntToEnt(1)), "");
  Alo* long_chrono = new Tchrono(125, 0, 0);
  // Minutes do not carry into hours, so 125 minutes print as three digits.
  EXPECT_EQ(chrono_texte(long_chrono), "125:00");
  libere(c);
  libere(long_chrono);
}

TEST_F(Dates, DateTexts) {
  Alo* d = new Date(5, 3, 2021);
  Alo* vieux = new Date(5, 3, 1900);
  Alo* incomplet = new Date(0, 3, 2021);
  EXPECT_EQ(date_avec_separateur(d, '.'), "05.03.2021");
  // A complete date in 1900 still gives an empty text, just like one that lacks its day.
  EXPECT_EQ(date_avec_separateur(vieux, '.'), "");
  EXPECT_EQ(date_avec_separateur(incomplet, '/'), "");
  EXPECT_EQ(date_avec_separateur(IntToEnt(1), '/'), "");
  EXPECT_EQ(date_iso(d), "2021-03-05");
  // Unlike the separator form, the ISO form keeps a missing day as 00; 1000-01-01 stands for an
  // empty date, null or a value of another kind.
  EXPECT_EQ(date_iso(incomplet), "2021-03-00");
  Alo* vide = new Date(0, 0, 0);
  EXPECT_EQ(date_iso(vide), "1000-01-01");
  EXPECT_EQ(date_iso(nullptr), "1000-01-01");
  EXPECT_EQ(date_iso(IntToEnt(4)), "1000-01-01");
  EXPECT_TRUE(date_vide(vide));
  EXPECT_TRUE(date_vide(IntToEnt(4)));
  EXPECT_TRUE(date_vide(nullptr));
  EXPECT_FALSE(date_vide(d));
  for (Alo* v : {d, vieux, incomplet, vide}) libere(v);
}

TEST_F(Dates, AddingDays) {
  struct Cas {
    int16_t j, m, a;
    int n;
    int ej, em, ea;
  };
  // The rows cross leap and ordinary Februaries and year ends. 31/2/2020 plus 0 gives 2/3/2020,
  // because day 31 lies two days past the 29th.
  const Cas cas[] = {
      {28, 2, 2020, 1, 29, 2, 2020}, {28, 2, 2020, 2, 1, 3, 2020},
      {28, 2, 2021, 1, 1, 3, 2021},  {1, 1, 2021, -1, 31, 12, 2020},
      {31, 12, 1999, 1, 1, 1, 2000}, {15, 6, 2021, -365, 15, 6, 2020},
      {31, 2, 2020, 0, 2, 3, 2020},  // a day past the month's end counts on
      {0, 5, 2021, 3, 0, 5, 2021},   // no day: unchanged
  };
  for (const Cas& c : cas) {
    Alo* d = new Date(c.j, c.m, c.a);
    Date* r = ajouter_jours(d, c.n);
    SCOPED_TRACE(AloToStr(d) + " + " + std::to_string(c.n));
    attendre_date(r, c.ej, c.em, c.ea);
    // The result is a separate object even when the date is unchanged, which is why both are freed
    // below.
    EXPECT_NE(r, d);
    libere(d);
    libere(r);
  }
  EXPECT_EQ(ajouter_jours(IntToEnt(1), 1), nullptr);
}

TEST_F(Dates, PlatformDateTimes) {
  // A clock that stands still lets the fallback to the current time be compared exactly with
  // h.maintenant().
  HorlogeManuelle h(DateHeure{2022, 11, 8, 10, 30, 0, 0});
  installer_horloge(&h);
  Alo* d = new Date(12, 5, 2021);
  const DateHeure dt = DateToDateTime(d);
  EXPECT_EQ(dt, (DateHeure{2021, 5, 12, 0, 0, 0, 0}));
  Date* retour = DateTimeToDate(dt);
  attendre_date(retour, 12, 5, 2021);
  // Not a real calendar day: now, from the clock.
  Alo* faux_jour = new Date(30, 2, 2021);
  Alo* sans_jour = new Date(0, 2, 2021);
  Alo* bissextile = new Date(29, 2, 2024);
  EXPECT_EQ(DateToDateTime(faux_jour), h.maintenant());
  EXPECT_EQ(DateToDateTime(sans_jour), h.maintenant());
  EXPECT_EQ(DateToDateTime(nullptr), h.maintenant());
  EXPECT_EQ(DateToDateTime(bissextile), (DateHeure{2024, 2, 29, 0, 0, 0, 0}));
  Alo* pas_bissextile = new Date(29, 2, 2023);
  EXPECT_EQ(DateToDateTime(pas_bissextile), h.maintenant());
  // The installed clock is a local of this test, so it must be removed before h goes out of scope.
  installer_horloge(nullptr);
  for (Alo* v : {d, static_cast<Alo*>(retour), faux_jour, sans_jour, bissextile, pas_bissextile})
    libere(v);
}

TEST_F(Dates, VerifDate) {
  Alo* d = new Date(1, 1, 2021);
  EXPECT_NO_THROW(verif_date("ctx", d));
  EXPECT_NO_THROW(verif_date_ou_nil("ctx", nullptr));
  try {
    verif_date("ctx", IntToEnt(3));
    // Without this line a call that raised nothing would pass unnoticed.
    FAIL() << "no error raised";
  } catch (const erreur_gene& e) {
    EXPECT_NE(e.message().find("ctx n'est pas une date : 3"), std::string::npos) << e.message();
  }
  // Null is where the two checks differ: verif_date refuses it, verif_date_ou_nil lets it through.
  EXPECT_THROW(verif_date("ctx", nullptr), erreur_gene);
  EXPECT_THROW(verif_date_ou_nil("ctx", IntToEnt(3)), erreur_gene);
  libere(d);
}

TEST_F(Dates, CountersBalance) {
  // The counters are running totals, so the test compares against a snapshot and expects exactly
  // one more created, then one more freed, per value.
  const CompteurGenre d0 = compteur(Genre::date), m0 = compteur(Genre::moment),
                      c0 = compteur(Genre::chrono);
  Alo* d = nouvelle_date(1, 2, 3);
  Alo* m = nouveau_moment(1, 2);
  Alo* c = new Tchrono(1, 2, 3);
  EXPECT_EQ(compteur(Genre::date).crees, d0.crees + 1);
  EXPECT_EQ(compteur(Genre::moment).crees, m0.crees + 1);
  EXPECT_EQ(compteur(Genre::chrono).crees, c0.crees + 1);
  libere(d);
  libere(m);
  libere(c);
  EXPECT_EQ(compteur(Genre::date).liberes, d0.liberes + 1);
  EXPECT_EQ(compteur(Genre::moment).liberes, m0.liberes + 1);
  EXPECT_EQ(compteur(Genre::chrono).liberes, c0.liberes + 1);
}

}  // namespace
}  // namespace valdore
