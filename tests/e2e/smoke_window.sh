#!/usr/bin/env bash
# The real game in a real (virtual) window: the window "kolvaro" appears, a second copy runs
# beside it, the options scene is entered, changed and left (option.dat shows the change),
# clicks land in picture coordinates after the window is resized, and the exit button ends the
# program with status 0.
# Arguments: the build folder and the source folder. Runs itself under xvfb-run when needed.
set -euo pipefail
build=$(cd "$1" && pwd)
if [ -z "${KOLVARO_SMOKE_IN_XVFB:-}" ]; then
  exec env KOLVARO_SMOKE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1280x24" bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# A working folder of its own, so the player's option.dat in the run folder is left alone.
[ -d "$build/run/data" ] && ln -s "$build/run/data" "$work/data"
cd "$work"

fail() { echo "smoke_window: $*" >&2; exit 1; }

# Waits until process $1 has ended and checks its status is 0.
expect_exit_0() {
  local pid=$1 i
  for i in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end after the exit button"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

click_at() {  # window x y
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click 1
  sleep 0.4
}

"$build/kolvaro" 2>"$work/first.log" &
first=$!
pids+=("$first")
timeout 20 xdotool search --sync --name '^kolvaro$' >/dev/null || fail "no window named kolvaro"
for i in $(seq 1 50); do [ -s option.dat ] && break; sleep 0.1; done
[ -f option.dat ] || fail "option.dat was not created at start-up"
[ "$(od -An -tx1 option.dat | tr -d ' \n')" = "800000000100000001" ] || fail "option.dat does not hold the defaults"

"$build/kolvaro" 2>"$work/second.log" &
second=$!
pids+=("$second")
for i in $(seq 1 100); do
  [ "$(xdotool search --name '^kolvaro$' | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(xdotool search --name '^kolvaro$' | wc -l)" -ge 2 ] || fail "a second copy did not open its window"
win_first=$(xdotool search --all --pid "$first" --name '^kolvaro$' | head -n 1)
win_second=$(xdotool search --all --pid "$second" --name '^kolvaro$' | head -n 1)
[ -n "$win_first" ] && [ -n "$win_second" ] || fail "cannot tell the two windows apart"
xdotool windowmove "$win_first" 0 0
xdotool windowmove "$win_second" 900 0
sleep 1  # past the ten frames of warm-up

# The second copy ends by its exit button while the first goes on.
click_at "$win_second" 56 544
expect_exit_0 "$second"
kill -0 "$first" 2>/dev/null || fail "the first copy ended with the second"

# Options: background 3, effects off, volume dragged to 144, back to the title (saves).
click_at "$win_first" 412 512
sleep 0.5
click_at "$win_first" 488 286
click_at "$win_first" 713 382
xdotool mousemove --window "$win_first" 300 200
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$win_first" 400 200
sleep 0.2
xdotool mouseup 1
sleep 0.3
click_at "$win_first" 664 80
sleep 0.3
[ "$(od -An -tx1 option.dat | tr -d ' \n')" = "900000000300000000" ] ||
  fail "option.dat after the options scene: $(od -An -tx1 option.dat)"

# Twice the size: the picture is scaled, so the exit button is at twice its coordinates.
xdotool windowsize "$win_first" 1600 1200
sleep 1
click_at "$win_first" 112 1088
expect_exit_0 "$first"
pids=()
echo "smoke_window: ok"
