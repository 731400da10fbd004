#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test,
# builds the benchmarks, then runs each fuzz target for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" test
"$top/scripts/build.sh" bench
(cd "$top/build-test" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  "$top/scripts/fuzz.sh"
fi
