#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the unit and scene tests again
# under AddressSanitizer + UndefinedBehaviorSanitizer, then each fuzz target briefly.
# The sanitizer and fuzz builds compile while the normal build's tests run: most of those tests
# wait on windows, sockets and timers, so the compiler has the processors meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
phase() { echo "== $1 ($(( $(date +%s) - started )) s since the start) =="; }
bash scripts/setup.sh
phase "layout check"
bash scripts/check_layout.sh
# Every build of the test command treats warnings as errors.
export KOLVARO_WERROR=ON
bash scripts/build.sh
phase "normal build's tests"

have_fuzz=0
if [ -d tests/fuzz ] && ls tests/fuzz/*.cpp >/dev/null 2>&1; then have_fuzz=1; fi

mkdir -p build-asan
other_builds_log=build-asan/other-builds.log
(
  set -e
  # Line tables are all a sanitizer's report needs, and compile faster than full debug info.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DKOLVARO_SANITIZE=ON -DKOLVARO_WERROR=ON \
    -DKOLVARO_BENCH=OFF -DKOLVARO_LAYER_CHECKS=OFF >/dev/null
  nice -n 5 cmake --build build-asan -j2
  if [ "$have_fuzz" = 1 ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKOLVARO_FUZZ=ON -DKOLVARO_WERROR=ON >/dev/null
    nice -n 5 cmake --build build-fuzz -j2
  fi
) >"$other_builds_log" 2>&1 &
other_builds=$!

tests_status=0
ctest --test-dir build --output-on-failure -j2 --timeout 300 || tests_status=$?

builds_status=0
wait "$other_builds" || builds_status=$?
if [ "$builds_status" != 0 ]; then
  echo "== the sanitizer or fuzz build failed =="
  tail -n 60 "$other_builds_log"
  exit "$builds_status"
fi
[ "$tests_status" = 0 ] || exit "$tests_status"

phase "sanitizer build's tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2 -LE e2e --timeout 600

if [ "$have_fuzz" = 1 ]; then
  phase "fuzz targets (brief)"
  for f in build-fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    corpus="tests/fuzz/corpus/$(basename "$f")"
    mkdir -p "build-fuzz/work-$(basename "$f")"
    "$f" -max_total_time=5 -rss_limit_mb=2048 "build-fuzz/work-$(basename "$f")" $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 3
  done
fi
phase "done"
