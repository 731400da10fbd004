// The moment of the first paint, told to the start-up benchmark that runs the program: one
// line "premiere_peinture <ns>" on the standard output, the monotonic clock's nanoseconds
// (the clock the benchmark reads too, the same in every process of the machine).
#pragma once

#include <chrono>
#include <cstdio>

inline void noter_premiere_peinture() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  std::printf("premiere_peinture %lld\n", static_cast<long long>(ns.count()));
  std::fflush(stdout);
}
