/*
 * Checks the timers against a clock moved by hand, then the conversions between dates and counts
 * of days or milliseconds. A timer runs on whichever clock is installed, and moving the manual
 * clock fires the timers that fall due on the way, inside the call, so no test has to wait for
 * real time. The installed clock is shared by the whole program, so it has to be taken out again
 * after use.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace valdore {
namespace {

class HorlogeManuelleTest : public ::testing::Test {
 protected:
  void SetUp() override { installer_horloge(&h); }
  // Passing null brings the system clock back; without it the next test would inherit this one's
  // clock.
  void TearDown() override { installer_horloge(nullptr); }
  HorlogeManuelle h;
  std::vector<std::string> journal;
  // A timer that writes "<name>@<ms>" each time it fires.
  void brancher(Minuterie& m, const std::string& nom) {
    m.fixer_gestionnaire([this, &m, nom] {
      (void)m;
      // The clock is read inside the handler: it shows the time the timer was due, not the time
      // that avancer is heading for.
      journal.push_back(nom + "@" + std::to_string(h.millisecondes()));
    });
  }
};

TEST_F(HorlogeManuelleTest, FiresDueTimersInTimeOrderAtTheirDueTimes) {
  Minuterie a(300), b(200), c(200);
  brancher(a, "a");
  brancher(b, "b");
  brancher(c, "c");
  a.demarrer();
  b.demarrer();
  c.demarrer();
  // One step of 650 passes through the due times in turn: b and c at 200, 400 and 600, a at 300
  // and 600. The last 50 ms fire nothing.
  h.avancer(650);
  // b and c are due together: they fire in the order they were started.
  EXPECT_EQ(journal, (std::vector<std::string>{"b@200", "c@200", "a@300", "b@400", "c@400", "a@600",
                                               "b@600", "c@600"}));
  EXPECT_EQ(h.millisecondes(), 650);
  EXPECT_EQ(a.declenchements(), 2u);
}

TEST_F(HorlogeManuelleTest, TimerRunsOnlyWhenEnabledWithIntervalAndHandler) {
  Minuterie m(100);
  m.demarrer();  // no handler yet
  h.avancer(150);
  // The clock is at 150 here, so the first firing is due at 250: 90 ms more reach 240, still too
  // early, and 10 more reach it.
  brancher(m, "m");  // setting the handler starts its period now
  h.avancer(90);
  EXPECT_TRUE(journal.empty());
  h.avancer(10);
  EXPECT_EQ(journal, (std::vector<std::string>{"m@250"}));
  // An interval of 0 disarms the timer although it is still enabled.
  m.fixer_intervalle(0);
  h.avancer(1000);
  m.fixer_intervalle(100);
  m.arreter();
  h.avancer(1000);
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(HorlogeManuelleTest, ChangingTheIntervalOrRestartingRestartsThePeriod) {
  Minuterie m(100);
  brancher(m, "m");
  m.demarrer();
  h.avancer(80);
  m.fixer_intervalle(50);  // due at 130, not 100
  // Reaches 140: the timer fires at 130 and would next be due at 180, but it is stopped first.
  // Restarted at 170, it gets a full new period.
  h.avancer(60);
  m.arreter();
  h.avancer(30);
  m.demarrer();  // due at 220
  h.avancer(60);
  EXPECT_EQ(journal, (std::vector<std::string>{"m@130", "m@220"}));
}

TEST_F(HorlogeManuelleTest, HandlersMayStopRestartOrDestroyTimers) {
  Minuterie a(100), b(100);
  auto c = std::make_unique<Minuterie>(150);
  a.fixer_gestionnaire([&] {
    journal.push_back("a@" + std::to_string(h.millisecondes()));
    a.arreter();  // one shot
  });
  b.fixer_gestionnaire([&] {
    journal.push_back("b@" + std::to_string(h.millisecondes()));
    c.reset();  // destroys another armed timer
    // Changed from inside its own handler, the interval counts from the present firing: 100, then
    // 400, 700 and 1000. The last is due exactly where avancer stops, and still fires.
    b.fixer_intervalle(300);
  });
  c->fixer_gestionnaire([&] { journal.push_back("c"); });
  a.demarrer();
  b.demarrer();
  // Due at 150, but destroyed at 100 by b's handler, so it must never write to the journal.
  c->demarrer();
  h.avancer(1000);
  EXPECT_EQ(journal, (std::vector<std::string>{"a@100", "b@100", "b@400", "b@700", "b@1000"}));
}

TEST_F(HorlogeManuelleTest, DateAndTimeMoveWithTheClock) {
  EXPECT_EQ(h.maintenant(), (DateHeure{2022, 11, 8, 10, 0, 0, 0}));
  h.fixer_date_heure(DateHeure{2024, 2, 28, 23, 59, 59, 500});
  // Half a second completes the day and one second remains; 2024 is a leap year, so the next day
  // is 29 February.
  h.avancer(1500);
  EXPECT_EQ(h.maintenant(), (DateHeure{2024, 2, 29, 0, 0, 1, 0}));
  EXPECT_EQ(horloge().maintenant().texte(), "2024-02-29 00:00:01");
}

TEST(Horloge, ArmedTimersMoveToTheNewClockAndBackWhenItGoes) {
  int n = 0;
  Minuterie m(100);
  m.fixer_gestionnaire([&] { ++n; });
  m.demarrer();  // armed on the system clock
  {
    HorlogeManuelle h;
    installer_horloge(&h);
    // Fires at 100 and 200, after moving over from the system clock on which it was started.
    h.avancer(250);
    EXPECT_EQ(n, 2);
  }  // destroyed while installed: the system clock is back and keeps the timer
  EXPECT_NE(dynamic_cast<HorlogeSysteme*>(&horloge()), nullptr);
  HorlogeManuelle h2;
  installer_horloge(&h2);
  // One full period on a second manual clock adds one firing, which shows that the timer was still
  // armed after its clock had gone.
  h2.avancer(100);
  EXPECT_EQ(n, 3);
  installer_horloge(nullptr);
}

TEST(DateHeure, MillisecondsRoundTripAndWeekdays) {
  // Weekdays count from Monday as 1 to Saturday as 6 in these cases. The last millisecond of 1969
  // is the value -1, so the division into days must round down and not towards zero.
  struct Cas {
    DateHeure d;
    int jour_semaine;
  } cas[] = {
      {{1970, 1, 1, 0, 0, 0, 0}, 4},        {{2000, 2, 29, 12, 30, 15, 250}, 2},
      {{1969, 12, 31, 23, 59, 59, 999}, 3}, {{2100, 3, 1, 0, 0, 0, 0}, 1},
      {{1899, 12, 30, 0, 0, 0, 0}, 6},      {{2022, 11, 8, 10, 0, 0, 0}, 2},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.d.texte());
    EXPECT_EQ(DateHeure::depuis_millisecondes(c.d.en_millisecondes()), c.d);
    EXPECT_EQ(c.d.jour_semaine(), c.jour_semaine);
  }
  EXPECT_EQ((DateHeure{1970, 1, 2, 0, 0, 0, 0}).en_millisecondes(), 86400000);
}

}  // namespace
}  // namespace valdore

namespace valdore {
namespace {

TEST(Calendrier, DaysMonthsAndLeapYears) {
  EXPECT_EQ(jours_depuis_1970(1970, 1, 1), 0);
  EXPECT_EQ(jours_depuis_1970(2000, 3, 1), 11017);
  EXPECT_EQ(jours_depuis_1970(2021, 2, 31), jours_depuis_1970(2021, 3, 3));  // counts on
  // Covers days before 1970 and both sides of a leap day: 11016 is 29 February 2000, the day
  // before the 11017 above.
  for (int64_t j : {-800000LL, -1LL, 0LL, 59LL, 11016LL, 19000LL, 2000000LL}) {
    int64_t a = 0;
    int m = 0, d = 0;
    date_de_jours(j, a, m, d);
    EXPECT_EQ(jours_depuis_1970(a, m, d), j) << j;
  }
  // Century years are leap years only when divisible by 400, hence 1900 against 2000. Year 0 is
  // refused, while negative years are accepted.
  struct Cas {
    int64_t a;
    int m, j;
    bool existe;
  } cas[] = {{2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
             {2021, 4, 31, false}, {2021, 12, 31, true}, {2021, 13, 1, false}, {2021, 0, 1, false},
             {2021, 5, 0, false},  {0, 1, 1, false},     {-44, 3, 15, true}};
  for (const Cas& c : cas)
    EXPECT_EQ(jour_du_calendrier(c.a, c.m, c.j), c.existe) << c.a << "-" << c.m << "-" << c.j;
  EXPECT_EQ(jours_du_mois(2024, 2), 29);
  // A month outside 1 to 12 has 0 days.
  EXPECT_EQ(jours_du_mois(2024, 13), 0);
}

}  // namespace
}  // namespace valdore
