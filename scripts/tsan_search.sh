#!/usr/bin/env bash
# Builds the referee search's engine and its thread check with ThreadSanitizer, then runs it:
# scripts/tsan_search.sh [build folder]. Fails on any data race the sanitizer reports.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build-tsan}
mkdir -p "$out"
src=$top/src/referees_pistes
${CXX:-g++} -std=c++20 -g -O1 -fsanitize=thread -pthread -I"$top/src" -I"$top/tests" \
  "$src/assignment_data.cpp" "$src/assignment_criteria.cpp" "$src/assignment_evaluation.cpp" \
  "$src/role_balancing.cpp" "$src/assignment_search.cpp" \
  "$top/tests/referees_pistes/tsan/search_under_tsan.cpp" -o "$out/search_under_tsan"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" "$out/search_under_tsan"
