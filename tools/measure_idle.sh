#!/usr/bin/env bash
# Idle CPU of the real game under Xvfb: the title at rest, then a match at one PC at rest, each
# measured over SECONDS seconds as the share of one core the process used (user + system time
# from /proc). With a second game binary (the build of an older version), both are measured in
# the same run, one after the other, on the same display.
#
#   tools/measure_idle.sh BUILD_DIR [OTHER_KOLVARO] [SECONDS]
#
# BUILD_DIR holds kolvaro and its run folder (run/data, run/save). Needs xvfb-run and xdotool.
set -euo pipefail
build=$(cd "$1" && pwd)
other=${2:-}
seconds=${3:-10}
xvfb_name=measure_idle
. "$(dirname "$0")/../tests/e2e/xvfb.sh"
xvfb_enter 1280x1024x24 "$@"
xvfb_work_folder "$build" "$build/run/save/チェス対将棋.board"

ticks_per_second=$(getconf CLK_TCK)
# CPU seconds (user + system) the process has used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The share of one core process $1 uses over the measuring time, in percent.
measure() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  awk -v a="$before" -v b="$after" -v t="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%.2f", (b - a) * 100 / (t * s) }'
}

click() { xvfb_click "$1" "$2" 0.25 "${3:-0.5}"; }

run_one() {
  local binary=$1 label=$2
  rm -f "$work/option.dat"
  xvfb_start_game "$binary" "$work/$label.log"
  sleep 2
  xdotool mousemove --window "$window" 790 300
  sleep 1
  local title match
  title=$(measure "$game_pid")
  click 412 256 0.6   # play
  click 390 276 0.8   # at one PC
  click 200 28        # the formation
  click 680 450 1.5   # start
  click 144 492 0.3   # a chess pawn of the first player ...
  click 144 364 1.5   # ... two steps forward
  xdotool mousemove --window "$window" 790 300
  sleep 2
  match=$(measure "$game_pid")
  xvfb_stop_game
  printf '%-8s title at rest: %6s%% of a core   match at one PC at rest: %6s%% of a core\n' \
    "$label" "$title" "$match"
}

echo "idle CPU over ${seconds} s each, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
run_one "$build/kolvaro" "this"
if [ -n "$other" ]; then run_one "$other" "other"; fi
