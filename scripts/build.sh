#!/usr/bin/env bash
# Builds the programs. "scripts/build.sh" makes the release build in build/;
# "scripts/build.sh test" makes the sanitized test build (tests and benchmarks) in build-test/;
# "scripts/build.sh release-tests" the release build with its tests, unsanitized, in
# build-release-tests/ (its window tests run under valgrind, the others with glibc's heap checks);
# "scripts/build.sh model" the model libraries alone with their headless tests in build-model/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
jobs=${JOBS:-$(nproc)}  # JOBS: fewer compilers at once on a shared machine
case "$kind" in
  release)
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$top/build" -j "$jobs"
    ;;
  test)
    # Line tables only (-g1): sanitizer reports keep their file and line, and the sixty-odd
    # test and benchmark programs take a fraction of the disk that full debug data takes.
    cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DVALDORE_TESTS=ON -DVALDORE_BENCH=ON -DVALDORE_SANITIZE=ON >/dev/null
    cmake --build "$top/build-test" -j "$jobs"
    ;;
  release-tests)
    cmake -S "$top" -B "$top/build-release-tests" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDORE_TESTS=ON >/dev/null
    cmake --build "$top/build-release-tests" -j "$jobs"
    ;;
  model)
    # The model libraries alone (no Qt, no window library) and their headless engine tests,
    # with the test build's flags.
    cmake -S "$top" -B "$top/build-model" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DVALDORE_TESTS=ON -DVALDORE_SANITIZE=ON -DVALDORE_MODEL_ONLY=ON >/dev/null
    cmake --build "$top/build-model" -j "$jobs"
    ;;
  bench)
    cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALDORE_BENCH=ON >/dev/null
    cmake --build "$top/build-bench" -j "$jobs"
    ;;
  fuzz)
    cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVALDORE_FUZZ=ON >/dev/null
    cmake --build "$top/build-fuzz" -j "$jobs"
    ;;
  *) echo "usage: scripts/build.sh [release|test|release-tests|model|bench|fuzz]" >&2; exit 2 ;;
esac
