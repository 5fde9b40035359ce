#!/usr/bin/env bash
# Runs every fuzz target for MINUTES minutes each, one after the other, starting from its seed
# corpus (tests/fuzz/corpus/<target>, only read) and the corpus it grew in earlier runs
# (build-fuzz/work-<target>). Prints the executions and executions per second of each target,
# and any finding with the file that reproduces it. Exit status 1 when a target found a fault.
#
#   bash scripts/fuzz.sh MINUTES [TARGET...]
#
# Builds the fuzz targets first (clang, -DKOLVARO_FUZZ=ON, into build-fuzz/). ASAN_OPTIONS may be
# set from outside; by default the quarantine of freed memory and the fill of new memory are kept
# small, which makes the short, allocation-heavy runs several times faster and still catches
# use after free within a run. Inputs are bounded at 1024 bytes (FUZZ_MAX_LEN): 200 codes of a
# stream (a formation and a match; both stream targets stop there), 255 records of a board file.
# Without a bound the inputs grow through a long run and every execution slows with them; a
# deeper run can raise it (FUZZ_MAX_LEN=4096 bash scripts/fuzz.sh 30).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes="${1:-}"
if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: bash scripts/fuzz.sh MINUTES [TARGET...]" >&2
  exit 2
fi
shift
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVARO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2 >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in build-fuzz/fuzz_*; do
    [ -x "$f" ] && targets+=("$(basename "$f")")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=256}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

found=0
summary=()
for name in "${targets[@]}"; do
  binary="build-fuzz/$name"
  if [ ! -x "$binary" ]; then
    echo "no fuzz target $name" >&2
    exit 2
  fi
  work="build-fuzz/work-$name"
  seeds="tests/fuzz/corpus/$name"
  mkdir -p "$work" "$work/findings"
  log="$work/last-run.log"
  echo "== $name: $seconds s"
  status=0
  # New inputs go to the work folder (the first one named); the seeds are only read, and with
  # one process nothing else writes to the work folder, so it is not read again while running.
  # The CPU time the run got is kept beside the log: on a busy machine it tells more than the
  # wall clock.
  TIMEFORMAT='%U %S'
  { time "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="${FUZZ_MAX_LEN:-1024}" -print_final_stats=1 -reload=0 \
      -artifact_prefix="$work/findings/" "$work" $( [ -d "$seeds" ] && echo "$seeds" ) >"$log" 2>&1 || status=$?; } 2>"$work/cpu-time"
  cpu=$(awk '{ printf "%.0f", $1 + $2 }' "$work/cpu-time")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  execs=${execs:-0}
  [ -n "$took" ] && [ "$took" -gt 0 ] || took=$seconds
  rate=$(( execs / took ))
  finding=$(grep -o "Test unit written to .*" "$log" | head -n 1 | sed 's/Test unit written to //' || true)
  if [ "$status" -ne 0 ] || [ -n "$finding" ]; then
    found=1
    line="$name: FINDING after $execs execs (exit $status): ${finding:-see $log}"
    grep -E "ERROR|SUMMARY|runtime error" "$log" | head -n 5 || true
  else
    per_cpu=$(( cpu > 0 ? execs / cpu : 0 ))
    line="$name: $execs execs in $took s, $rate exec/s ($cpu s of CPU: $per_cpu exec per CPU second), no finding"
  fi
  echo "$line"
  summary+=("$line")
done

echo "== summary ($minutes min per target)"
printf '%s\n' "${summary[@]}"
exit $found
