/*
 * Compares created minus freed counts at two moments to find the values a test left alive. The
 * fixture takes the first reading once the atoms and modes are ready. TearDown takes the second
 * before restoring the modes, then fails the test if any kind differs.
 */
#include "support/value_balance.h"

namespace valdore {

namespace {

constexpr Genre genres_liberes[] = {Genre::decimal, Genre::chaine,    Genre::liste,
                                    Genre::objet,   Genre::propriete, Genre::date,
                                    Genre::moment,  Genre::chrono,    Genre::ovni};

int64_t reste(Genre g) {
  CompteurGenre c = compteur(g);
  return c.crees - c.liberes;
}

}  // namespace

BilanValeurs::BilanValeurs() {
  for (Genre g : genres_liberes) reste_[static_cast<size_t>(g)] = reste(g);
  chaines_internees_ = static_cast<int64_t>(statistiques_table(TableAtomes::chaines).entrees);
}

std::string BilanValeurs::ecarts() const {
  std::string r;
  int64_t internees =
      static_cast<int64_t>(statistiques_table(TableAtomes::chaines).entrees) - chaines_internees_;
  for (Genre g : genres_liberes) {
    int64_t d = reste(g) - reste_[static_cast<size_t>(g)];
    // Texts interned since the snapshot stay alive: with 5 created, 2 freed and 3 new table
    // entries, 3 - 3 gives 0 and nothing is reported.
    if (g == Genre::chaine) d -= internees;
    if (d == 0) continue;
    if (!r.empty()) r += ", ";
    r += std::string(nom_genre(g)) + (d > 0 ? " +" : " ") + std::to_string(d);
  }
  return r;
}

void TestValeurs::SetUp() {
  // Precedes the snapshot, so that values it creates count in the baseline.
  init_atomes();
  chaines_uniques_ = chaines_uniques();
  recuperation_ = recuperation_memoire();
  fixer_chaines_uniques(false);
  fixer_recuperation_memoire(true);
  bilan_ = new BilanValeurs();
}

void TestValeurs::TearDown() {
  std::string e = bilan_->ecarts();
  delete bilan_;
  bilan_ = nullptr;
  fixer_chaines_uniques(chaines_uniques_);
  fixer_recuperation_memoire(recuperation_);
  EXPECT_EQ(e, "") << "values left alive by the test (created - freed)";
}

}  // namespace valdore
