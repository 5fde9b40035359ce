#!/usr/bin/env bash
# The installed game as a desktop user meets it:
#   1. `cmake --install` into a temporary prefix puts the program, its data, the shipped
#      formations, the desktop entry, the icons (each PNG in its size, and the SVG) and the
#      AppStream metadata in place; desktop-file-validate and appstreamcli accept them;
#      the entry starts the program by its full installed path; none of them names othello;
#   2. the installed program answers --help and --version and refuses anything else;
#   3. started under Xvfb by the entry's Exec line with a PATH that lacks its folder, with HOME
#      and the XDG folders in a temporary folder and the working directory elsewhere, it
#      reaches a match through the menu and makes a move, then (started again) saves a
#      formation in the editor; the formation, the match's record, the settings and the shipped
#      formations are in the XDG folders, and nothing changed in the install, the working
#      directory or HOME.
# Usage: install_desktop.sh BUILD_DIR SOURCE_DIR. Screenshots stay in BUILD_DIR/e2e-install/.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots="$build/e2e-install"
screen="/usr/bin/python3 $source_dir/tests/e2e/newcomer_screen.py"
fail() { echo "install: $*"; exit 1; }

for tool in xvfb-run xdotool desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
[ -x "$build/kolvaro" ] || fail "$build/kolvaro is not built"

if [ -z "${KOLVARO_INSTALL_INNER:-}" ]; then
  export KOLVARO_INSTALL_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build" "$source_dir"
fi

rm -rf "$shots"
mkdir -p "$shots"
tmp=$(mktemp -d /tmp/kolvaro-install-XXXXXX)
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then kill -TERM "$game_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
prefix="$tmp/prefix"
cwd="$tmp/somewhere"
home="$tmp/home"
xdg_data="$tmp/xdg-data"
xdg_config="$tmp/xdg-config"
mkdir -p "$cwd" "$home" "$xdg_data" "$xdg_config"

# ---------------------------------------------------------------- 1. the installed files
cmake --install "$build" --prefix "$prefix" >"$shots/install.log" || fail "cmake --install failed"
for file in bin/kolvaro share/applications/kolvaro.desktop \
            share/metainfo/io.github.kolvaro.metainfo.xml share/kolvaro/image/koma.png \
            share/kolvaro/sound/decide.wav share/icons/hicolor/scalable/apps/kolvaro.svg; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/kolvaro" ] || fail "bin/kolvaro is not executable"
shipped=$(cd "$build/shipped" && ls -1 ./*.board | sort)
[ -n "$shipped" ] || fail "no shipped formations in the build"
[ "$(cd "$prefix/share/kolvaro/formations" && ls -1 ./*.board | sort)" = "$shipped" ] \
  || fail "the shipped formations are not all installed"
# Each icon is a PNG of its size (the width and height of its IHDR).
for size in 48 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/kolvaro.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/kolvaro.svg" || fail "the SVG icon is no SVG"
desktop-file-validate "$prefix/share/applications/kolvaro.desktop" || fail "desktop-file-validate"
# The menu starts the program by its full installed path: a desktop session's PATH may lack
# the folder it was installed in.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/kolvaro.desktop")
[ "$exec_line" = "$prefix/bin/kolvaro" ] || fail "the desktop entry starts '$exec_line'"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.kolvaro.metainfo.xml" \
  >"$shots/appstream.log" 2>&1 || { cat "$shots/appstream.log"; fail "appstreamcli validate"; }
# The game the discs come from is called reversi everywhere: not another company's name in the
# menu entry, the software centre's description or a shipped formation's name.
for file in share/applications/kolvaro.desktop share/metainfo/io.github.kolvaro.metainfo.xml; do
  if grep -qiE 'othello|オセロ' "$prefix/$file"; then fail "$file names othello"; fi
done
if ls "$prefix/share/kolvaro/formations" | grep -qiE 'othello|オセロ'; then
  fail "a shipped formation's name says othello"
fi
grep -qi 'reversi' "$prefix/share/applications/kolvaro.desktop" || fail "the entry lacks reversi"
[ -f "$prefix/share/kolvaro/formations/碁石対リバーシ.board" ] || fail "碁石対リバーシ.board is not shipped"

# ---------------------------------------------------------------- 2. the command line
game="$prefix/bin/kolvaro"
expect_exit() {  # STATUS STDOUT_PATTERN STDERR_PATTERN ARGS...
  local want=$1 out_pattern=$2 err_pattern=$3 status=0
  shift 3
  (cd "$cwd" && "$game" "$@") >"$tmp/out" 2>"$tmp/err" || status=$?
  [ "$status" -eq "$want" ] || fail "kolvaro $* exited $status, not $want"
  if [ -n "$out_pattern" ]; then
    grep -q -- "$out_pattern" "$tmp/out" || fail "kolvaro $*: stdout lacks '$out_pattern'"
  else
    [ ! -s "$tmp/out" ] || fail "kolvaro $*: wrote to stdout"
  fi
  if [ -n "$err_pattern" ]; then
    grep -q -- "$err_pattern" "$tmp/err" || fail "kolvaro $*: stderr lacks '$err_pattern'"
  else
    [ ! -s "$tmp/err" ] || fail "kolvaro $*: wrote to stderr"
  fi
}
expect_exit 0 "usage: kolvaro" "" --help
expect_exit 0 "^kolvaro [0-9]" "" --version
expect_exit 2 "" "usage: kolvaro" --fullscreen
expect_exit 2 "" "usage: kolvaro" --help extra

# ---------------------------------------------------------------- 3. playing the installed game
snapshot() {  # every file and folder with its size and time, relative to $1
  (cd "$1" && find . -printf '%p %y %s %T@\n' | LC_ALL=C sort)
}
snapshot "$prefix" >"$tmp/prefix-before"
snapshot "$cwd" >"$tmp/cwd-before"
snapshot "$home" >"$tmp/home-before"

window=
start_game() {
  # Started as the menu starts it: its entry's Exec line, with a PATH that holds neither the
  # install's bin folder nor /usr/games.
  (cd "$cwd" && exec env -u SDL_VIDEODRIVER HOME="$home" XDG_DATA_HOME="$xdg_data" \
      XDG_CONFIG_HOME="$xdg_config" PATH=/usr/bin:/bin "$exec_line") >"$shots/game-$1.log" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^kolvaro$' | head -n 1) || true
  [ -n "$window" ] || { cat "$shots/game-$1.log"; fail "no game window appeared"; }
  sleep 1.5
}
# SDL takes SIGTERM as a request to quit, as closing the window would be.
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  local status=0
  wait "$game_pid" 2>/dev/null || status=$?
  game_pid=
  [ "$status" -eq 0 ] || { cat "$shots/game-$1.log"; fail "the game ended with $status"; }
}
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep "${3:-0.8}"
}
shot() { $screen grab "$window" "$shots/$1.png"; }
# Grabs SHOT until at least FRACTION of the region differs from BEFORE, for up to ten seconds
# (a loaded machine may take a while to draw the next scene). Prints the last fraction.
shot_until_changed() {  # BEFORE SHOT FRACTION X Y W H
  local changed=0 tries=0
  while :; do
    shot "$2"
    changed=$($screen differ "$shots/$1.png" "$shots/$2.png" "$4" "$5" "$6" "$7")
    awk -v c="$changed" -v f="$3" 'BEGIN { exit !(c > f) }' && break
    tries=$((tries + 1))
    [ "$tries" -lt 20 ] || break
    sleep 0.5
  done
  echo "$changed"
}
changed_enough() { awk -v c="$1" -v f="$2" 'BEGIN { exit !(c > f) }'; }
alive() { kill -0 "$game_pid" 2>/dev/null || fail "the game ended during $1"; }
share="$xdg_data/kolvaro/save"

start_game match
# The first start filled the player's formations with the shipped ones.
[ "$(cd "$share" && ls -1 ./*.board | sort)" = "$shipped" ] || fail "the shipped formations are not in $share"
shot title
click 412 256          # play
click 390 276          # two players at one computer
shot select-empty
click 200 28           # the first formation of the list
changed=$(shot_until_changed select-empty select-chosen 0.05 416 16 368 368)
alive "the board selection"
changed_enough "$changed" 0.05 || fail "the preview stayed empty ($changed)"
click 680 450 1.5      # start
changed=$(shot_until_changed select-chosen match 0.3 0 0 800 600)
alive "the start of the match"
changed_enough "$changed" 0.3 || fail "no match on screen ($changed)"
# The first player's chess pawn on (4, 7) steps to (4, 6): the match's record is written.
click 400 492
click 400 428
for _ in $(seq 20); do ls "$xdg_data/kolvaro/records/"*.kolrec >/dev/null 2>&1 && break; sleep 0.5; done
shot moved
ls "$xdg_data/kolvaro/records/"*.kolrec >/dev/null 2>&1 || fail "no record of the match in $xdg_data/kolvaro/records"
stop_game match

start_game editor
click 412 384          # the formation editor
click 48 80            # the first player's go stone
click 400 300          # cell (4, 4)
click 56 564           # save
shot save-dialog
xdotool type --delay 50 "installed"
xdotool key Return
sleep 0.8
shot saved-notice
click 400 312          # yes
for _ in $(seq 20); do [ -f "$share/installed.board" ] && break; sleep 0.5; done
[ -f "$share/installed.board" ] || fail "the formation was not saved in $share"
stop_game editor

# ---------------------------------------------------------------- where everything went
[ "$(stat -c %s "$share/installed.board")" -eq $((4 * (32 + 1 + 1))) ] || fail "installed.board is not the formation of one piece"
[ "$(cd "$share" && ls -1 ./*.board | grep -vx './installed.board' | sort)" = "$shipped" ] \
  || fail "the shipped formations changed"
settings="$xdg_config/kolvaro/option.dat"
[ -f "$settings" ] && [ "$(stat -c %s "$settings")" -ge 9 ] || fail "no settings in $settings"
[ -d "$xdg_data/kolvaro/records" ] || fail "no records folder in $xdg_data/kolvaro"
# Only the game's own folders appear in the XDG folders (beside pulse/, the sound server's
# client cookie, which the audio library keeps there).
[ "$(ls -A "$xdg_data")" = "kolvaro" ] \
  && [ "$(ls -A "$xdg_config" | grep -vx pulse)" = "kolvaro" ] \
  || fail "unexpected files in the XDG folders: $(ls -A "$xdg_data" "$xdg_config")"
snapshot "$prefix" | diff "$tmp/prefix-before" - || fail "the install folder changed"
snapshot "$cwd" | diff "$tmp/cwd-before" - || fail "the working directory changed"
snapshot "$home" | diff "$tmp/home-before" - || fail "HOME changed outside the XDG folders"
echo "install: installed, validated, played and saved in the XDG folders; screenshots in $shots"
