/*
 * Converts between dates and counts of days or milliseconds, and drives timers through whichever
 * clock is installed. A timer's setters end in mettre_a_jour, which arms it on the current clock
 * or disarms it; the clock lists the timer, the timer points back to its clock, and both ends
 * change together. The clocks differ in how time advances, but both choose due timers by deadline,
 * then arming order, and call declencher. Handlers may arm, disarm or destroy timers, so the
 * firing loops look at the list again after each one.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace valdore {

namespace {

// Rounds towards minus infinity where C++ division truncates towards zero: -1 over 86400000 gives
// -1, not 0.
int64_t division_plancher(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

HorlogeSysteme& systeme() {
  static HorlogeSysteme h;
  return h;
}

// The pointer lives in a function, so it is initialised on first use, even from another unit's
// start-up code.
Horloge*& courante() {
  static Horloge* h = &systeme();
  return h;
}

uint64_t prochain_ordre() {
  static uint64_t n = 0;
  return ++n;
}

}  // namespace

int64_t jours_depuis_1970(int64_t a, int m, int j) {
  // January and February count with the previous year, which puts the leap day at the end of the
  // counted year.
  a -= m <= 2;
  const int64_t ere = (a >= 0 ? a : a - 399) / 400;
  const int64_t ae = a - ere * 400;
  // Day within a year that starts on 1 March: 1 March gives 0, and 1 April gives (153 + 2) / 5 =
  // 31.
  const int64_t jda = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
  const int64_t jde = ae * 365 + ae / 4 - ae / 100 + jda;
  // A 400-year cycle has 146097 days; 719468 shifts the origin from 1 March of year 0, so that 1
  // January 1970 gives 0.
  return ere * 146097 + jde - 719468;
}

void date_de_jours(int64_t z, int64_t& a, int& m, int& j) {
  z += 719468;
  const int64_t ere = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t jde = z - ere * 146097;
  // Takes the leap days out before dividing by 365. On the last day of a cycle, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399; without the last term it would give 400.
  const int64_t ae = (jde - jde / 1460 + jde / 36524 - jde / 146096) / 365;
  const int64_t jda = jde - (365 * ae + ae / 4 - ae / 100);
  const int64_t mp = (5 * jda + 2) / 153;
  j = static_cast<int>(jda - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  a = ae + ere * 400 + (m <= 2);
}

int jours_du_mois(int64_t annee, int mois) {
  static constexpr int jours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mois < 1 || mois > 12) return 0;
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  return mois == 2 && bissextile ? 29 : jours[mois - 1];
}

bool jour_du_calendrier(int64_t annee, int mois, int jour) {
  return annee != 0 && jour >= 1 && jour <= jours_du_mois(annee, mois);
}

int64_t DateHeure::en_millisecondes() const {
  const int64_t jours = jours_depuis_1970(annee, mois, jour);
  return ((jours * 24 + heure) * 60 + minute) * 60000LL + seconde * 1000LL + milliseconde;
}

DateHeure DateHeure::depuis_millisecondes(int64_t ms) {
  DateHeure d;
  // Floor division keeps the remainder non-negative before 1970: -1 ms is day -1 with 86399999 ms
  // left, hence 1969-12-31 23:59:59.999.
  const int64_t jours = division_plancher(ms, 86400000LL);
  int64_t reste = ms - jours * 86400000LL;
  int64_t annee = 0;
  date_de_jours(jours, annee, d.mois, d.jour);
  d.annee = static_cast<int>(annee);
  d.heure = static_cast<int>(reste / 3600000);
  reste %= 3600000;
  d.minute = static_cast<int>(reste / 60000);
  reste %= 60000;
  d.seconde = static_cast<int>(reste / 1000);
  d.milliseconde = static_cast<int>(reste % 1000);
  return d;
}

int DateHeure::jour_semaine() const {
  const int64_t jours = jours_depuis_1970(annee, mois, jour);
  // 1970-01-01 was a Thursday (4).
  return static_cast<int>(((jours % 7) + 7 + 4) % 7);
}

std::string DateHeure::texte() const {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", annee, mois, jour, heure, minute,
                seconde);
  return b;
}

Horloge::~Horloge() {
  // Derived clocks leave through installer_horloge before this point (their destructors);
  // what remains is only detached here, without calling into the destroyed derived part.
  for (Minuterie* m : armees_) m->armee_ = nullptr;
  armees_.clear();
  if (courante() == this) courante() = &systeme();
}

// Keeps a timer in one clock's list at most. Arming it again on the same clock keeps its place and
// order number and only restarts the period.
void Horloge::armer(Minuterie& m) {
  if (m.armee_ && m.armee_ != this) m.armee_->desarmer(m);
  if (m.armee_ != this) {
    armees_.push_back(&m);
    m.armee_ = this;
    m.ordre_ = prochain_ordre();
  }
  demarrer(m);
}

void Horloge::desarmer(Minuterie& m) {
  auto it = std::find(armees_.begin(), armees_.end(), &m);
  if (it != armees_.end()) armees_.erase(it);
  if (m.armee_ == this) m.armee_ = nullptr;
  arreter(m);
}

Horloge& horloge() { return *courante(); }

void installer_horloge(Horloge* h) {
  Horloge* nouvelle = h ? h : &systeme();
  Horloge* ancienne = courante();
  if (nouvelle == ancienne) return;
  // Works on a copy, because desarmer erases from the list being walked.
  std::vector<Minuterie*> a_deplacer = ancienne->armees_;
  for (Minuterie* m : a_deplacer) ancienne->desarmer(*m);
  courante() = nouvelle;
  // Arming in the old sequence preserves the relative order; each timer starts a full new period
  // on the new clock.
  for (Minuterie* m : a_deplacer) nouvelle->armer(*m);
}

Minuterie::Minuterie(int intervalle_ms, bool actif) : intervalle_(intervalle_ms), actif_(actif) {}

Minuterie::~Minuterie() {
  if (armee_) armee_->desarmer(*this);
}

void Minuterie::fixer_intervalle(int ms) {
  if (ms == intervalle_) return;
  intervalle_ = ms;
  mettre_a_jour();
}

void Minuterie::fixer_actif(bool a) {
  if (a == actif_) return;
  actif_ = a;
  mettre_a_jour();
}

void Minuterie::fixer_gestionnaire(std::function<void()> f) {
  sur_minuterie = std::move(f);
  mettre_a_jour();
}

// A timer that is already armed passes through armer again, so any change that leaves it runnable
// restarts its period.
void Minuterie::mettre_a_jour() {
  if (actif_ && intervalle_ > 0 && sur_minuterie)
    horloge().armer(*this);
  else if (armee_)
    armee_->desarmer(*this);
}

void Minuterie::declencher() {
  if (!actif_ || !sur_minuterie) return;
  // Counted before the call, since the handler may destroy this timer; no member is touched
  // afterwards.
  ++declenchements_;
  auto handler = sur_minuterie;  // the handler may replace itself or destroy the timer
  handler();
}

DateHeure HorlogeSysteme::maintenant() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  localtime_r(&ts.tv_sec, &t);
  return DateHeure{t.tm_year + 1900,
                   t.tm_mon + 1,
                   t.tm_mday,
                   t.tm_hour,
                   t.tm_min,
                   t.tm_sec,
                   static_cast<int>(ts.tv_nsec / 1000000)};
}

int64_t HorlogeSysteme::millisecondes() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void HorlogeSysteme::demarrer(Minuterie& m) { m.echeance_ = millisecondes() + m.intervalle_; }

void HorlogeSysteme::traiter_echeances() {
  const int64_t maintenant = millisecondes();
  // Each timer fires at most once per call; a late timer does not catch up.
  std::vector<Minuterie*> dues;
  for (Minuterie* m : armees_)
    if (m->echeance_ <= maintenant) dues.push_back(m);
  std::sort(dues.begin(), dues.end(), [](Minuterie* a, Minuterie* b) {
    return a->echeance_ != b->echeance_ ? a->echeance_ < b->echeance_ : a->ordre_ < b->ordre_;
  });
  // Order numbers are noted beside the pointers because a handler may disarm and rearm a timer, or
  // a new one may occupy a destroyed one's address. Each arming takes a fresh number, so a
  // mismatch means this arming was not the one found due.
  std::vector<uint64_t> ordres;
  for (Minuterie* m : dues) ordres.push_back(m->ordre_);
  for (size_t i = 0; i < dues.size(); ++i) {
    // A timer destroyed or disarmed by an earlier handler is no longer in the list.
    auto it = std::find(armees_.begin(), armees_.end(), dues[i]);
    if (it == armees_.end() || (*it)->ordre_ != ordres[i]) continue;
    Minuterie* m = *it;
    // Counts from the time of this pass, not the missed deadline: due at 1000 with interval 100
    // and handled at 1350, it is next due at 1450.
    m->echeance_ = maintenant + m->intervalle_;
    m->declencher();
  }
}

HorlogeManuelle::HorlogeManuelle(DateHeure debut) : origine_(debut.en_millisecondes()) {}

HorlogeManuelle::~HorlogeManuelle() {
  // Done here while the object is still a HorlogeManuelle, because moving the timers away calls
  // its virtual arreter.
  if (&horloge() == this) installer_horloge(nullptr);
}

DateHeure HorlogeManuelle::maintenant() const {
  return DateHeure::depuis_millisecondes(origine_ + ms_);
}

void HorlogeManuelle::fixer_date_heure(const DateHeure& d) {
  // Subtracts the elapsed count so that origine_ + ms_ equals the requested date, leaving timer
  // deadlines untouched.
  origine_ = d.en_millisecondes() - ms_;
}

void HorlogeManuelle::demarrer(Minuterie& m) { m.echeance_ = ms_ + m.intervalle_; }

// Searches the whole list again after each firing, as a handler may change it. A timer due at 400
// with interval 400, advanced from 0 by 1000, fires at 400 and 800; its next deadline, 1200, lies
// beyond the target. A negative step counts as zero.
void HorlogeManuelle::avancer(int64_t ms) {
  const int64_t cible = ms_ + std::max<int64_t>(0, ms);
  for (;;) {
    Minuterie* suivante = nullptr;
    for (Minuterie* m : armees_) {
      if (m->echeance_ > cible) continue;
      if (!suivante || m->echeance_ < suivante->echeance_ ||
          (m->echeance_ == suivante->echeance_ && m->ordre_ < suivante->ordre_))
        suivante = m;
    }
    if (!suivante) break;
    // The maximum stops time going backwards when a handler has itself advanced the clock past
    // this deadline.
    ms_ = std::max(ms_, suivante->echeance_);
    // The next period is set before the handler runs, so that a restart inside it wins.
    suivante->echeance_ += suivante->intervalle_;
    suivante->declencher();
  }
  // A handler that moved time on itself (a dialog's loop in a test) leaves it where it went.
  ms_ = std::max(ms_, cible);
}

}  // namespace valdore
