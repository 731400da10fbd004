/*
 * Seeds the shared generator from the steady clock; entier_imprevisible draws from
 * std::random_device instead, so semer has no effect on it.
 */
#include "platform/random_source.h"

#include <chrono>

namespace valdore {

SourceHasard::SourceHasard()
    : moteur_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

SourceHasard& SourceHasard::commune() {
  static SourceHasard s;
  return s;
}

int64_t entier_imprevisible(int64_t n) {
  if (n <= 0) return 0;
  static std::random_device appareil;
  // Both bounds are inclusive: n = 6 draws 0 to 5.
  return std::uniform_int_distribution<int64_t>(0, n - 1)(appareil);
}

}  // namespace valdore
