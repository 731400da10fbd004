// The one clock and timer service. Every read of the current date and time and every timer
// goes through the installed clock: the programs install the Qt clock (timers run on Qt's
// event loop); tests install a manual clock, advance it and fire due timers deterministically.
// Until one is installed, the system clock gives the real time and keeps armed timers, which
// fire only when traiter_echeances() is called (there is no event loop without Qt).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace valdore {

// A local date and time.
struct DateHeure {
  int annee = 2000, mois = 1, jour = 1;
  int heure = 0, minute = 0, seconde = 0, milliseconde = 0;
  bool operator==(const DateHeure&) const = default;
  // 0 = Sunday ... 6 = Saturday.
  int jour_semaine() const;
  // Milliseconds since 1 January 1970 at 00:00 of the same (local) clock, without time zone.
  int64_t en_millisecondes() const;
  static DateHeure depuis_millisecondes(int64_t ms);
  // "yyyy-mm-dd hh:nn:ss" (for traces and tests).
  std::string texte() const;
};

// ---- the calendar ----
// The one calendar of the program (proleptic Gregorian, no time zone): the clock counts with
// it, and so do the dates of the object language.

// Days from 1 January 1970 of a date (month 1..12); a day beyond the end of its month
// counts on into the next months (31 February is 2 or 3 March).
int64_t jours_depuis_1970(int64_t annee, int mois, int jour);
// The date of a count of days from 1 January 1970.
void date_de_jours(int64_t jours, int64_t& annee, int& mois, int& jour);
// The number of days of the month of the year; 0 when the month is not 1..12.
int jours_du_mois(int64_t annee, int mois);
// Whether the day is a day of the calendar: a year other than 0, a month 1..12 and a day
// within that month.
bool jour_du_calendrier(int64_t annee, int mois, int jour);

class Minuterie;

class Horloge {
 public:
  virtual ~Horloge();
  virtual DateHeure maintenant() const = 0;
  // A monotonic count of milliseconds (for measuring intervals).
  virtual int64_t millisecondes() const = 0;

 protected:
  friend class Minuterie;
  friend void installer_horloge(Horloge* h);
  // Starts (or restarts) the timer's period from now; stops it.
  virtual void demarrer(Minuterie& m) = 0;
  virtual void arreter(Minuterie& m) = 0;
  // Armed timers, in the order they were armed.
  std::vector<Minuterie*> armees_;

 private:
  void armer(Minuterie& m);
  void desarmer(Minuterie& m);
};

Horloge& horloge();
// Installs a clock (nullptr: back to the system clock); armed timers move to it. The caller
// keeps it alive; a clock destroyed while installed puts the system clock back.
void installer_horloge(Horloge* h);

// A timer: while enabled with a positive interval (milliseconds) and a handler, the handler
// runs every interval on the main thread. Changing the interval or enabling it again restarts
// the period from now.
class Minuterie {
 public:
  Minuterie() = default;
  explicit Minuterie(int intervalle_ms, bool actif = false);
  Minuterie(const Minuterie&) = delete;
  Minuterie& operator=(const Minuterie&) = delete;
  ~Minuterie();

  int intervalle() const { return intervalle_; }
  void fixer_intervalle(int ms);
  bool actif() const { return actif_; }
  void fixer_actif(bool a);
  void demarrer() { fixer_actif(true); }
  void arreter() { fixer_actif(false); }

  std::function<void()> sur_minuterie;
  void fixer_gestionnaire(std::function<void()> f);

  // Runs the handler (what the clock does when the period ends). Nothing when disabled.
  void declencher();
  // Number of times the handler ran.
  uint64_t declenchements() const { return declenchements_; }

 private:
  friend class Horloge;
  friend class HorlogeManuelle;
  friend class HorlogeSysteme;
  friend void installer_horloge(Horloge* h);
  void mettre_a_jour();
  int intervalle_ = 1000;
  bool actif_ = false;
  Horloge* armee_ = nullptr;
  int64_t echeance_ = 0;  // for the clocks that schedule themselves
  uint64_t ordre_ = 0;    // arming order, to fire timers due at the same time in order
  uint64_t declenchements_ = 0;
};

// Real time; timers fire only when traiter_echeances() is called.
class HorlogeSysteme : public Horloge {
 public:
  DateHeure maintenant() const override;
  int64_t millisecondes() const override;
  // Fires every timer whose period has ended, earliest first.
  void traiter_echeances();

 protected:
  void demarrer(Minuterie& m) override;
  void arreter(Minuterie&) override {}
};

// Time that moves only when told. Starts at a fixed date and time, so that tests that read the
// date are reproducible.
class HorlogeManuelle : public Horloge {
 public:
  explicit HorlogeManuelle(DateHeure debut = DateHeure{2022, 11, 8, 10, 0, 0, 0});
  ~HorlogeManuelle() override;
  DateHeure maintenant() const override;
  int64_t millisecondes() const override { return ms_; }

  // Moves time on by ms milliseconds, firing every timer that falls due on the way, each at
  // its due time (earliest first, timers due together in the order they were armed).
  void avancer(int64_t ms);
  // Sets the date and time without firing anything (the monotonic count does not move).
  void fixer_date_heure(const DateHeure& d);

 protected:
  void demarrer(Minuterie& m) override;
  void arreter(Minuterie&) override {}

 private:
  int64_t ms_ = 0;       // monotonic
  int64_t origine_ = 0;  // date-time of ms_ = 0, in DateHeure milliseconds
};

}  // namespace valdore
