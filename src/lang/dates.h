// Calendar dates, times of day and chronos: the three value classes, their normalisation,
// printed forms and order, the parser that reads all three from text, and the few
// calculations on them.
#pragma once

#include "lang/values.h"
#include "platform/clock.h"

#include <cstdint>
#include <string>

namespace valdore {

// A calendar date whose parts may be missing (0). Not checked against the calendar:
// 31/2/2020 can exist. The constructor stores the parts as given; nouvelle_date applies
// the century rule.
class Date final : public Alo {
 public:
  int16_t jour = 0;
  int16_t mois = 0;
  int16_t annee = 0;
  Date(int16_t jour, int16_t mois, int16_t annee);
  ~Date() override;
  Genre genre() const override { return Genre::date; }
  std::string en_texte(const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override { return egal(autre); }
  bool inferieur(const Alo* autre) const override;
};

// A time of day, also a duration in hours and minutes: hours 0..31999, minutes 0..59.
// The constructor normalises its arguments.
class Moment final : public Alo {
 public:
  int16_t heures = 0;
  int16_t minutes = 0;
  Moment(int64_t heures, int64_t minutes);
  ~Moment() override;
  Genre genre() const override { return Genre::moment; }
  std::string en_texte(const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override { return egal(autre); }
  bool inferieur(const Alo* autre) const override;
};

// A duration to the hundredth of a second: minutes 0..31999, seconds 0..59, hundredths
// 0..99. The constructor normalises its arguments.
class Tchrono final : public Alo {
 public:
  int16_t minutes = 0;
  int16_t secondes = 0;
  int16_t centiemes = 0;
  Tchrono(int64_t minutes, int64_t secondes, int64_t centiemes);
  ~Tchrono() override;
  Genre genre() const override { return Genre::chrono; }
  std::string en_texte(const std::string& options) const override;
  bool egal(const Alo* autre) const override;
  bool egal_souple(const Alo* autre) const override { return egal(autre); }
  bool inferieur(const Alo* autre) const override;
};

// ---- dates ----

// A new date (count 0). When at least one part is not 0, a year under 20 gets 2000 added
// and a year from 20 to 99 gets 1900 added (so 19 is 2019 and 20 is 1920). This is the
// rule of stored files; typed and imported texts go through StrToDate instead.
Date* nouvelle_date(int16_t jour, int16_t mois, int16_t annee);
// The same for a date typed by a user or read from an imported file: a year from 1 to 99
// takes its century from the sliding pivot of the text helpers; year 0 and other years are
// handled as by nouvelle_date (so a year 0 beside a day or a month is 2000, as the pivot
// would give it).
Date* nouvelle_date_saisie(int16_t jour, int16_t mois, int16_t annee);

// True when the value is not a date or is the empty date (all three parts 0).
bool date_vide(const Alo* v);
bool est_date(const Alo* v);
// Raise context + " n'est pas une date" followed by the printed value unless a date.
void verif_date(const std::string& contexte, const Alo* v);
void verif_date_ou_nil(const std::string& contexte, const Alo* v);

// A date read from a typed or imported text: day/month/year, month/year, a year alone, or
// packed digits ddmmyyyy or ddmmyy. Any non-digit separates the parts and blanks around a
// separator are ignored ("12 / 05 / 2020"); the parts are taken by how many were typed, so
// that a part 0 is kept in its place ("15/06/00" is 15 June 2000). nil when the text holds a
// part that does not fit in a date (beyond 16 bits).
Date* StrToDate(const std::string& texte);
// A date from year, month and day in that order, with any non-digit separators
// ("2021-05-12"); nil when the text holds no digit or a part that does not fit.
Date* IsoToDate(const std::string& texte);

// The clock's date-time (platform/clock.h) of the date at midnight; the clock's current date
// and time when the date is not a real calendar day (a missing part, 30/2, or not a date at
// all).
DateHeure DateToDateTime(const Alo* date);
// The date of the calendar day of a date-time.
Date* DateTimeToDate(const DateHeure& dt);
// The date n calendar days later (n may be negative); nil when the value is not a date.
// A day beyond the end of its month counts on into the next months (31/2 + 0 is 2/3 or
// 3/3); a date without day, month or year is returned as a copy, unchanged.
Date* ajouter_jours(const Alo* date, int n);

// "yyyy-mm-dd" with leading zeros; "1000-01-01" for the empty date and for anything that
// is not a date.
std::string date_iso(const Alo* v);
// "dd" sep "mm" sep "yyyy" for a date with day 1..31, month 1..12, year 1901..2099; empty
// otherwise.
std::string date_avec_separateur(const Alo* v, char separateur);

// ---- times of day ----

Moment* nouveau_moment(int64_t heures, int64_t minutes);
// lire_temps with kind 'M' ("10" is 10:00, "8:30").
Moment* StrToMoment(const std::string& texte);
// Hours and minutes, each on two digits, joined by ":"; empty when not a moment.
std::string moment_hhmm(const Alo* v);
// The absolute difference in minutes; 0 unless both are moments.
int ecart_moments(const Alo* a, const Alo* b);
// A new normalised moment of the summed hours and summed minutes; nil unless both are
// moments.
Moment* somme_moments(const Alo* a, const Alo* b);

// ---- chronos ----

// "mm:ss", each part on at least two digits; empty when not a chrono.
std::string chrono_texte(const Alo* v);
// "mm:ss", followed by "." and the hundredths on two digits when asked.
std::string chrono_texte_cc(const Alo* v, bool avec_centiemes);

// ---- the parser ----

// Reads a date ('D'), a time of day ('M'), a chrono ('C') or, for '?', a date or a time
// of day decided by the text. nil for a text it cannot read, with a developer trace and
// no error. Two-digit years follow the rule of nouvelle_date (stored files).
Alo* lire_temps(char genre, const std::string& texte);

}  // namespace valdore
