// Shared by the fuzz targets of the value readers: start-up and a per-input check that every
// value an input made was freed.
//
// Each input may intern new symbols, which are permanent by design; libFuzzer's own leak
// check (run whenever an input allocates more than it frees) would then scan the whole heap
// after most inputs and slow the run twentyfold. These targets turn it off and check
// instead, after every input, that the created and freed counters of every freed kind of
// value balance (texts are not interned here, so they count too); any difference aborts.
#pragma once

#include "lang/values.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace valdore {

inline constexpr Genre GENRES_FUZZ[] = {Genre::decimal, Genre::chaine,    Genre::liste,
                                        Genre::objet,   Genre::propriete, Genre::date,
                                        Genre::moment,  Genre::chrono,    Genre::ovni};

inline void initialiser_fuzz(int* argc, char*** argv) {
  init_atomes();
  fixer_chaines_uniques(false);
  static char sans_fuites[] = "-detect_leaks=0";
  static char* args[256];
  int n = 0;
  for (; n < *argc && n < 254; ++n) args[n] = (*argv)[n];
  args[n++] = sans_fuites;
  args[n] = nullptr;
  *argc = n;
  *argv = args;
}

class BilanFuzz {
 public:
  BilanFuzz() {
    for (size_t i = 0; i < std::size(GENRES_FUZZ); ++i) reste_[i] = reste(GENRES_FUZZ[i]);
  }
  ~BilanFuzz() {
    for (size_t i = 0; i < std::size(GENRES_FUZZ); ++i) {
      if (reste(GENRES_FUZZ[i]) != reste_[i]) {
        std::fprintf(stderr, "values of kind %s left alive: %lld\n", nom_genre(GENRES_FUZZ[i]),
                     static_cast<long long>(reste(GENRES_FUZZ[i]) - reste_[i]));
        std::abort();
      }
    }
  }

 private:
  static int64_t reste(Genre g) {
    const CompteurGenre c = compteur(g);
    return c.crees - c.liberes;
  }
  std::array<int64_t, std::size(GENRES_FUZZ)> reste_{};
};

}  // namespace valdore
