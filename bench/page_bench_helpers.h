// What the benchmarks of the page writers share: the time of a run, the counters of the
// project's and the reference's times (medians of the runs) with their ratio and the page's
// size, the check that the plain writer produced the project's bytes, and the run of such a
// comparison (a first run left out, the limit of the ratio in the optimised build).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace valdore::banc_pages {

using Horloge = std::chrono::steady_clock;

inline double ms_depuis(Horloge::time_point t) {
  return std::chrono::duration<double, std::milli>(Horloge::now() - t).count();
}

inline double mediane(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

inline void rapporter(benchmark::State& etat, const std::vector<double>& projet,
                      const std::vector<double>& reference, size_t octets) {
  const double p = mediane(projet), r = mediane(reference);
  etat.counters["ms_valdore"] = p;
  etat.counters["ms_reference"] = r;
  etat.counters["rapport"] = r > 0 ? p / r : 0;
  etat.counters["octets"] = static_cast<double>(octets);
}

// False, with the run stopped on an error that gives the figures, when the project's time is
// above the given multiple of the reference's (rapporter's counters).
inline bool rapport_dans_limite(benchmark::State& etat, double maximum) {
  const double r = etat.counters["rapport"];
  if (r <= maximum) return true;
  etat.SkipWithError(("the project's page takes " + std::to_string(r) +
                      " times the plain writer's (" + std::to_string(etat.counters["ms_valdore"]) +
                      " ms against " + std::to_string(etat.counters["ms_reference"]) +
                      " ms), above " + std::to_string(maximum))
                         .c_str());
  return false;
}

// False, with the run stopped on an error that shows where the pages part, when they differ.
inline bool memes_pages(benchmark::State& etat, const std::string& simple,
                        const std::string& page) {
  if (simple == page) return true;
  const auto ecart = std::mismatch(simple.begin(), simple.end(), page.begin(), page.end());
  const size_t n = static_cast<size_t>(ecart.first - simple.begin());
  etat.SkipWithError(("the plain writer's page differs from the project's at byte " +
                      std::to_string(n) + ": " + page.substr(n > 40 ? n - 40 : 0, 80))
                         .c_str());
  return false;
}

// The comparison of a page writer with its plain writer: mesure(projet, reference) runs both
// once, adding their times, and answers false when it stopped the run. A first run is left out
// of the count (the first page of a run is slower: its buffers, its texts); then one run an
// iteration, the counters, and in the optimised build the check of the ratio (over 10 runs or
// more).
template <class Mesure>
void comparer_pages(benchmark::State& etat, const Mesure& mesure, const size_t& octets,
                    double rapport_max) {
  std::vector<double> premiers[2], projet, reference;
  if (!mesure(premiers[0], premiers[1])) return;
  for (auto _ : etat)
    if (!mesure(projet, reference)) return;
  rapporter(etat, projet, reference, octets);
#ifdef NDEBUG
  // The ratio of medians of enough runs only: the framework's first estimate of the number of
  // iterations runs one, whose single time on a loaded machine says little.
  if (projet.size() >= 10) rapport_dans_limite(etat, rapport_max);
#else
  (void)rapport_max;
#endif
}

}  // namespace valdore::banc_pages
