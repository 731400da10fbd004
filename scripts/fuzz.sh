#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 60 by default). Any crash found fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
"$top/scripts/build.sh" fuzz
shopt -s nullglob
status=0
for t in "$top"/build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$top/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$top/tests/fuzz/seeds/${name#fuzz_}"
  dirs=("$corpus"); [ -d "$seeds" ] && dirs+=("$seeds")
  echo "fuzz: $name for ${seconds}s"
  if ! "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$top/build-fuzz/" "${dirs[@]}" > "$top/build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED, see build-fuzz/$name.log"; tail -40 "$top/build-fuzz/$name.log"; status=1
  fi
done
exit $status
