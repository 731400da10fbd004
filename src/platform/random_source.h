// The one seedable source of randomness: draws, pool compositions and simulated fillings
// all take their numbers here, so that a test can make them reproducible.
#pragma once

#include <cstdint>
#include <random>

namespace valdore {

class SourceHasard {
 public:
  // The shared source of the program (seeded from the clock at start).
  static SourceHasard& commune();

  void semer(uint64_t graine) { moteur_.seed(graine); }
  // A uniform integer in [0, n); 0 when n <= 0.
  int64_t entier(int64_t n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int64_t>(0, n - 1)(moteur_);
  }
  // A uniform float in [0, 1).
  double reel() { return std::uniform_real_distribution<double>(0.0, 1.0)(moteur_); }

 private:
  SourceHasard();
  std::mt19937_64 moteur_;
};

// A uniform integer in [0, n) from the operating system's unpredictable source, for secrets
// (generated passwords) that must not follow from the clock or a seed; 0 when n <= 0.
int64_t entier_imprevisible(int64_t n);

}  // namespace valdore
