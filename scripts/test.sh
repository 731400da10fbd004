#!/usr/bin/env bash
# Sets up, builds every test and benchmark (with AddressSanitizer and
# UndefinedBehaviorSanitizer), runs each fuzz target for a bounded time, then every test.
# Each benchmark runs once, briefly, as a test; scripts/bench.sh builds them optimised and
# runs them for their figures.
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
