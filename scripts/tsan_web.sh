#!/usr/bin/env bash
# Builds the worker threads of the web layer with what they stand on (the platform and base
# layers) under ThreadSanitizer, then runs their two thread checks: the workers of web
# publishing (the upload queues, the GET worker, the error reports, the version check, the
# response-time statistics) and the broadcast client's channel and remote-control readers.
# scripts/tsan_web.sh [build folder] [folder of the generated headers]. Fails on any data race
# the sanitizer reports.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build-tsan}
gen=${2:-$out/../generated}
mkdir -p "$out/web"
curl_cflags=$(pkg-config --cflags libcurl 2>/dev/null || true)
sources=("$top"/src/platform/*.cpp "$top"/src/base/*.cpp "$top/src/services/web_requests.cpp"
  "$top/src/web/http_helpers.cpp" "$top/src/web/request_queues.cpp" "$top/src/web/response_stats.cpp"
  "$top/src/web/web_state_get.cpp" "$top/src/web/error_reports.cpp" "$top/src/web/about_info.cpp"
  "$top/src/web/broadcast.cpp")
checks=(web_workers_under_tsan broadcast_under_tsan)
for c in "${checks[@]}"; do sources+=("$top/tests/web/tsan/$c.cpp"); done
objets=()
pids=()
for s in "${sources[@]}"; do
  o="$out/web/$(echo "${s#$top/}" | tr '/' '_').o"
  objets+=("$o")
  # Built again when the source or any header of the layers it reads is newer.
  if [[ ! -f "$o" || "$s" -nt "$o" ||
    -n "$(find "$top/src/platform" "$top/src/base" "$top/src/services" "$top/src/web" \
      -maxdepth 1 -name '*.h' -newer "$o" -print -quit)" ]]; then
    ${CXX:-g++} -std=c++20 -g -O1 -fsanitize=thread -pthread -I"$top/src" -I"$gen" $curl_cflags \
      -c "$s" -o "$o" &
    pids+=($!)
    if (( ${#pids[@]} >= 3 )); then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  fi
done
for p in "${pids[@]}"; do wait "$p"; done
# Each check links the layers' objects with its own main.
commun=()
for o in "${objets[@]}"; do [[ "$o" == *_under_tsan.cpp.o ]] || commun+=("$o"); done
for c in "${checks[@]}"; do
  ${CXX:-g++} -fsanitize=thread -pthread "${commun[@]}" "$out/web/tests_web_tsan_$c.cpp.o" -ldl \
    -o "$out/$c"
  TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" "$out/$c"
done
