#!/usr/bin/env bash
# Sets up, builds every test and benchmark (with AddressSanitizer and
# UndefinedBehaviorSanitizer), runs each fuzz target for a bounded time, then every test.
# Each benchmark runs once, briefly, as a test; scripts/bench.sh builds them optimised and
# runs them for their figures.
#
# Then the release build with its tests, where the sanitizers' own allocator no longer hides
# a block used after its end: every test again with glibc's heap checks, and the window tests
# under valgrind's memcheck (label "valgrind"), which fail on any invalid read or write.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" test
# The model alone, with neither Qt nor a window library: its headless engine tests.
"$top/scripts/build.sh" model
(cd "$top/build-model" && ctest --output-on-failure -j "$(nproc)")
# Fuzzing first, so that CTest's summary is the run's closing line.
if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  "$top/scripts/fuzz.sh"
fi
cd "$top/build-test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"

"$top/scripts/build.sh" release-tests
cd "$top/build-release-tests"
# The thread-sanitized search builds its own engine whatever the build: run once, above.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" -E '^referees_search_tsan$'
