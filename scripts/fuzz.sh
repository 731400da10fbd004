#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, each for a bounded
# time (FUZZ_SECONDS, 60 by default). Any crash, leak or hang found fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
"$top/scripts/build.sh" fuzz
shopt -s nullglob
names=(); pids=()
for t in "$top"/build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$top/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$top/tests/fuzz/seeds/${name#fuzz_}"
  dirs=("$corpus"); [ -d "$seeds" ] && dirs+=("$seeds")
  "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$top/build-fuzz/$name-" "${dirs[@]}" > "$top/build-fuzz/$name.log" 2>&1 &
  names+=("$name"); pids+=($!)
done
echo "fuzz: ${#names[@]} targets for ${seconds}s each: ${names[*]}"
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]} FAILED, see build-fuzz/${names[$i]}.log"
    tail -40 "$top/build-fuzz/${names[$i]}.log"
    status=1
  fi
done
[ $status -eq 0 ] && echo "fuzz: no crash found"
exit $status
