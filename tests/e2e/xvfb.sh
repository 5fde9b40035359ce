# Sourced, not run: what the scripts that drive the real game window under Xvfb share
# (tests/e2e/newcomer.sh, tests/e2e/records_xvfb.sh, tools/measure_idle.sh). The sourcing script
# sets xvfb_name (its name in messages) first; the functions set and use game_pid, window and
# work. SDL takes SIGTERM as a request to quit, as closing the window would be.

# Runs the sourcing script again, with the same arguments, inside a new Xvfb display whose
# screen is $1 (WIDTHxHEIGHTxDEPTH), unless it already runs in one; xvfb-run and xdotool must
# be there.
xvfb_enter() {
  local screen=$1 tool
  shift
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "$xvfb_name: $tool is missing" >&2; exit 1; }
  done
  if [ -z "${KOLVARO_IN_XVFB:-}" ]; then
    exec env KOLVARO_IN_XVFB=1 xvfb-run -a -s "-screen 0 $screen" bash "$0" "$@"
  fi
}

# A working folder of the game's own in $work (portable: the built data beside it) with the
# given formation files in its save folder; it goes, and a game still running is ended, when
# the script exits. $1 is the build folder.
xvfb_work_folder() {
  local build=$1
  shift
  work=$(mktemp -d "/tmp/kolvaro-$xvfb_name-XXXXXX")
  game_pid=
  trap xvfb_cleanup EXIT
  ln -s "$build/run/data" "$work/data"
  mkdir "$work/save"
  [ $# -eq 0 ] || cp "$@" "$work/save/"
}

xvfb_cleanup() {
  if [ -n "$game_pid" ]; then kill -TERM "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

# Starts the game binary $1 in the working folder, its output to the file $2, and waits for
# its window ($window); the script fails with the log when none appears within 20 seconds.
xvfb_start_game() {
  # The real window: a dummy video driver left in the environment would hide it.
  (cd "$work" && exec env -u SDL_VIDEODRIVER "$1") >"$2" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^kolvaro$' | head -n 1) || true
  [ -n "$window" ] || { echo "$xvfb_name: no game window appeared"; cat "$2"; exit 1; }
}

# Asks the game to quit and waits for it to end.
xvfb_stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}

# A left click at ($1, $2) of the 800x600 picture (the window shows it unscaled): the pointer
# rests $3 seconds on its target first, and the script waits $4 seconds after.
xvfb_click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep "$3"
  xdotool click 1
  sleep "$4"
}
