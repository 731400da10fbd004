#!/usr/bin/env bash
# Builds the broadcast client of display stations (its two reader threads) and its thread
# check with ThreadSanitizer, then runs it: scripts/tsan_broadcast.sh [build folder]
# [generated headers folder]. Fails on any data race the sanitizer reports.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build-tsan}
generated=${2:-$out/generated}
mkdir -p "$out"
platform=$(ls "$top"/src/platform/*.cpp)
base=$(ls "$top"/src/base/*.cpp)
${CXX:-g++} -std=c++20 -g -O1 -fsanitize=thread -pthread -I"$top/src" -I"$top/tests" \
  -I"$generated" $(pkg-config --cflags libcurl 2>/dev/null || true) \
  $platform $base "$top/src/services/web_requests.cpp" "$top/src/web/http_helpers.cpp" \
  "$top/src/web/broadcast.cpp" "$top/tests/web/tsan/broadcast_under_tsan.cpp" \
  -ldl -o "$out/broadcast_under_tsan"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" "$out/broadcast_under_tsan"
