// Number and time helpers: reading numbers out of texts, padding, thousands, percentages,
// the century of typed two-digit years, differences of date-times and waits.
#include "base/number_helpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

namespace valdore {
namespace {

// Positions count from 1 and are passed by reference: the reader skips blanks, takes one sign,
// then digits, and leaves the position on the first character it did not take. In "  -12ab" the
// blanks are at 1 and 2, the sign at 3 and the digits at 4 and 5, so it stops at 6. Values beyond
// 32 bits stay at the limit, yet all their digits are still passed.
TEST(NumberHelpers, IntegersReadFromAPosition) {
  struct Cas {
    std::string texte;
    int depart;
    int32_t valeur;
    int apres;
  } cas[] = {
      {"  -12ab", 1, -12, 6},
      {"x 42", 2, 42, 5},
      {"abc", 1, 0, 1},
      {"  -x", 1, 0, 4},  // blanks and sign are passed even without digits
      {"7", 1, 7, 2},
      {"", 1, 0, 1},
      {"12", 5, 0, 5},
      {"2147483647", 1, INT32_MAX, 11},
      {"99999999999999999999", 1, INT32_MAX, 21},
      {"-2147483648", 1, INT32_MIN, 12},
      {"-99999999999", 1, INT32_MIN, 13},
  };
  for (const Cas& c : cas) {
    // A copy, because the call moves the position it is given.
    int p = c.depart;
    EXPECT_EQ(entier_de_texte_pos(c.texte, p), c.valeur) << c.texte;
    EXPECT_EQ(p, c.apres) << c.texte;
  }
  // This form takes the start by value; position 5 is the blank before 12.
  EXPECT_EQ(entier_de_texte("pool 12", 5), 12);
}

TEST(NumberHelpers, DecimalsReadFromAPosition) {
  struct Cas {
    std::string texte;
    double valeur;
    int apres;
  } cas[] = {
      {"12.5x", 12.5, 5}, {".5", 0.5, 3},        {"5.", 5.0, 3}, {"abc", 0.0, 1},   {"", 0.0, 1},
      {"1.2.3", 0.0, 6},  {"3.14.15.9", 0.0, 8}, {".", 0.0, 2},  {"0042", 42.0, 5},
  };
  for (const Cas& c : cas) {
    int p = 1;
    EXPECT_DOUBLE_EQ(lire_decimal(c.texte, p), c.valeur) << c.texte;
    EXPECT_EQ(p, c.apres) << c.texte;
  }
}

TEST(NumberHelpers, CharacterTests) {
  EXPECT_TRUE(est_lettre('a') && est_lettre('Z'));
  EXPECT_FALSE(est_lettre('\xE9') || est_lettre('1'));
  EXPECT_TRUE(est_chiffre('0') && est_chiffre('9'));
  EXPECT_FALSE(est_chiffre('a'));
  EXPECT_TRUE(que_des_chiffres(""));
  EXPECT_TRUE(que_des_chiffres("0123"));
  EXPECT_FALSE(que_des_chiffres("12a"));
  // The result is the position of the first non-digit from the start given, or 0 when the digits
  // run to the end or the start lies past it.
  EXPECT_EQ(apres_chiffres("12ab", 1), 3);
  EXPECT_EQ(apres_chiffres("123", 1), 0);
  EXPECT_EQ(apres_chiffres("a1", 1), 1);
  EXPECT_EQ(apres_chiffres("a12", 2), 0);
  EXPECT_EQ(apres_chiffres("a12", 9), 0);
}

TEST(NumberHelpers, WritingNumbers) {
  EXPECT_EQ(entier_sur_n(5, 3), "005");
  EXPECT_EQ(zeros_devant(1234, 2), "1234");
  EXPECT_EQ(entier_sur_n(-5, 3), "-05");
  EXPECT_EQ(entier_sur_n(0, 0), "0");
  // Unlike the padding above, which never shortens, this gives exactly the width asked and drops
  // the leading digits that do not fit.
  EXPECT_EQ(cadrer_zeros("12345", 3), "345");
  EXPECT_EQ(cadrer_zeros("7", 3), "007");
  EXPECT_EQ(cadrer_zeros("7", 0), "");
  EXPECT_EQ(entier_cadre_zeros(12345, 3), "345");
  EXPECT_EQ(entier_cadre_zeros(9, 2), "09");

  struct Cas {
    int64_t n;
    std::string texte;
  } milles[] = {{1234567, "1 234 567"}, {999, "999"},       {1000, "1 000"}, {0, "0"},
                {-1234, "-1 234"},      {100000, "100 000"}};
  for (const Cas& c : milles) EXPECT_EQ(milliers(c.n), c.texte) << c.n;

  // The result is on a scale of ten: 1 of 20 gives 0.5 and 20 of 20 gives 10. From 1 up the
  // fraction is dropped, so 199 of 1000, or 1.99, gives 1. A zero total gives "0" instead of
  // dividing.
  struct Pour {
    int64_t n, total;
    std::string texte;
  } pour[] = {{1, 20, "0.5"}, {3, 20, "1"},   {0, 5, "0"},      {5, 0, "0"},
              {1, 1000, "0"}, {20, 20, "10"}, {199, 1000, "1"}, {7, 7000, "0"}};
  for (const Pour& p : pour) EXPECT_EQ(pourcentage(p.n, p.total), p.texte) << p.n << "/" << p.total;

  EXPECT_EQ(min_entier(3, -2), -2);
  EXPECT_EQ(max_entier(3, -2), 3);
  EXPECT_DOUBLE_EQ(min_reel(0.5, 1.5), 0.5);
  EXPECT_DOUBLE_EQ(max_reel(0.5, 1.5), 1.5);
  EXPECT_EQ(bool_en_texte(true) + bool_en_texte(false), "10");
  EXPECT_EQ(bool_en_entier(true) * 10 + bool_en_entier(false), 10);
}

// Years 1 to 99 go to the latest century that puts them no later than one year after the current
// one: in 2025, 26 becomes 2026 but 27 becomes 1927. Zero, negative and longer years come back
// unchanged.
TEST(NumberHelpers, TwoDigitYearsSlideWithTheCurrentYear) {
  struct Cas {
    int annee, courante, attendue;
  } cas[] = {
      {0, 2025, 0},     {1, 2025, 2001},  {25, 2025, 2025}, {26, 2025, 2026}, {27, 2025, 1927},
      {99, 2025, 1999}, {19, 2025, 2019}, {20, 2025, 2020}, {100, 2025, 100}, {2019, 2025, 2019},
      {-5, 2025, -5},   {99, 2098, 2099}, {50, 2049, 2050}, {51, 2049, 1951},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(annee_sur_quatre_chiffres(c.annee, c.courante), c.attendue)
        << c.annee << " in " << c.courante;

  // The current year is the clock's.
  HorlogeManuelle h(DateHeure{2022, 6, 1, 12, 0, 0, 0});
  installer_horloge(&h);
  EXPECT_EQ(annee_sur_quatre_chiffres(23), 2023);
  EXPECT_EQ(annee_sur_quatre_chiffres(24), 1924);
  // The installed clock is a local variable, so it has to be removed before the test ends.
  installer_horloge(nullptr);
}

TEST(NumberHelpers, DifferencesOfDateTimes) {
  const DateHeure b{2023, 3, 1, 10, 0, 0, 0};
  auto plus_ms = [](const DateHeure& d, int64_t ms) {
    return DateHeure::depuis_millisecondes(d.en_millisecondes() + ms);
  };
  auto plus_jours = [&](const DateHeure& d, int64_t jours) {
    return plus_ms(d, jours * 86400000LL);
  };
  const DateHeure a = plus_ms(b, 1500);
  EXPECT_EQ(ecart_secondes(a, b), 2);  // rounded to the nearest
  // Halves round away from zero, so swapping the dates only changes the sign.
  EXPECT_EQ(ecart_secondes(b, a), -2);
  EXPECT_EQ(ecart_secondes(plus_ms(b, 1499), b), 1);
  EXPECT_EQ(ecart_dixiemes(a, b), 15);
  EXPECT_EQ(ecart_dixiemes(plus_ms(b, 1549), b), 15);
  EXPECT_EQ(ecart_millisecondes(a, b), 1500);
  EXPECT_EQ(ecart_secondes(b, b), 0);

  // Beyond 1000 days the largest integers.
  EXPECT_EQ(ecart_secondes(plus_jours(b, 2001), b), INT32_MAX);
  // The negative limit mirrors the positive one; it is not INT32_MIN.
  EXPECT_EQ(ecart_secondes(b, plus_jours(b, 2001)), -INT32_MAX);
  // 1001 days are 864864000 tenths, which would fit in 32 bits: the limit here comes from the
  // number of days, not from overflow.
  EXPECT_EQ(ecart_dixiemes(plus_jours(b, 1001), b), INT32_MAX);
  EXPECT_EQ(ecart_secondes(plus_jours(b, 999), b), 999 * 86400);
  // Thirty days in milliseconds do not fit in 32 bits: the result stays at the limit.
  EXPECT_EQ(ecart_millisecondes(plus_jours(b, 30), b), INT32_MAX);

  // The clock's date-times.
  const DateHeure d1{2023, 3, 1, 10, 0, 0, 0};
  const DateHeure d2{2023, 3, 1, 10, 0, 4, 600};
  EXPECT_EQ(ecart_secondes(d2, d1), 5);
  EXPECT_EQ(ecart_dixiemes(d2, d1), 46);
  EXPECT_EQ(ecart_millisecondes(d1, d2), -4600);
  EXPECT_EQ(ecart_secondes(DateHeure{2030, 1, 1}, d1), INT32_MAX);
}

TEST(NumberHelpers, LongWaitsShowTheHourglass) {
  std::vector<bool> appels;
  // The callback writes to a local vector, so it is withdrawn before the test returns.
  fixer_curseur_attente([&](bool sablier) { appels.push_back(sablier); });
  attendre_ms(5);
  EXPECT_TRUE(appels.empty());
  const auto debut = std::chrono::steady_clock::now();
  attendre_ms(301);
  EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(301));
  // One call shows the hourglass and one takes it away; the short wait before made none.
  EXPECT_EQ(appels, (std::vector<bool>{true, false}));
  fixer_curseur_attente(nullptr);
  // Zero and negative waits must simply return.
  attendre_ms(0);
  attendre_ms(-3);
}

}  // namespace
}  // namespace valdore
