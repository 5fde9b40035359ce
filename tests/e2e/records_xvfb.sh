#!/usr/bin/env bash
# A match kept and continued, in the real game window under Xvfb, driven with xdotool:
#   play four actions at one PC, close the window; start again, open 棋譜, find the match newest
#   in the list, step through it (buttons, keys, the turned view), and continue it from its last
#   action with この局面から対戦: the new match's record holds the four actions and one more.
# Usage: records_xvfb.sh BUILD_DIR SOURCE_DIR. Screenshots stay in BUILD_DIR/e2e-records/.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots="$build/e2e-records"
screen="/usr/bin/python3 $source_dir/tests/e2e/newcomer_screen.py"

xvfb_name=records
. "$source_dir/tests/e2e/xvfb.sh"
[ -x "$build/kolvaro" ] && [ -x "$build/kolvaro-board" ] || { echo "records: not built"; exit 1; }
[ -f "$build/run/save/チェス対将棋.board" ] || { echo "records: no shipped formations"; exit 1; }
xvfb_enter 1024x768x24 "$build" "$source_dir"
rm -rf "$shots"
mkdir -p "$shots"

# With one formation only, it is the first of the board selection's list.
xvfb_work_folder "$build" "$build/run/save/チェス対将棋.board"

start_game() {
  xvfb_start_game "$build/kolvaro" "$shots/game-$1.log"
  sleep 1
}
stop_game() { xvfb_stop_game; }
click() { xvfb_click "$1" "$2" 0.25 "${3:-0.35}"; }
# Keys go to the window under the pointer (no window manager runs under Xvfb).
key() {
  xdotool mousemove --window "$window" 400 300 key "$1"
  sleep 0.3
}
cell() { echo $((144 + 64 * $1)) $((44 + 64 * $2)); }
move() { click $(cell "$1" "$2") 0.25; click $(cell "$3" "$4"); }
shot() { $screen grab "$window" "$shots/$1.png"; }
alive() { kill -0 "$game_pid" 2>/dev/null || { echo "records: the game ended during $1"; exit 1; }; }
change() { $screen differ "$shots/$1.png" "$shots/$2.png" "$3" "$4" "$5" "$6"; }
differs() {  # differs A B X Y W H: more than a tenth of the region changed
  awk -v c="$(change "$@")" 'BEGIN { exit !(c > 0.1) }'
}
same() {  # same A B X Y W H: at most a hundredth of the region changed
  awk -v c="$(change "$@")" 'BEGIN { exit !(c <= 0.01) }'
}
# The action lines of a record: those after the setup's end marker, comments and blanks aside.
actions_of() { awk 'done && /^[0-9]/ { n++ } / 99999999$|^99999999$/ { done = 1 } END { print n + 0 }' "$1"; }

# ---------------------------------------------------------------- 1. a match, then the window shut
start_game match
click 412 256 0.6      # 対戦
click 390 276 0.8      # PC1台
click 200 28           # the formation
click 680 450 1.2      # start
alive "the start of the match"
move 4 7 4 5           # chess pawn two steps
move 4 2 4 3           # shogi pawn
move 2 7 2 5
move 2 2 2 3
sleep 0.5
shot match
stop_game
records=("$work/records/"*.kolrec)
[ "${#records[@]}" -eq 1 ] && [ -f "${records[0]}" ] || { echo "records: no record was kept"; ls -la "$work" "$work/records" || true; exit 1; }
first=${records[0]}
[ "$(actions_of "$first")" -eq 4 ] || { echo "records: the record has $(actions_of "$first") actions"; cat "$first"; exit 1; }
grep -qx 'Result: \*' "$first" || { echo "records: the closed match is not unfinished"; cat "$first"; exit 1; }

# ---------------------------------------------------------------- 2. found, stepped through
start_game viewer
click 744 544 0.8      # 棋譜
shot list
alive "the records list"
click 208 36 0.4       # the newest record
click 208 36 0.8       # opens it
shot viewer-0
key Right
key Right
shot viewer-2
click 53 582           # 盤を回す
xdotool mousemove --window "$window" 400 300
sleep 0.3
shot viewer-2-turned
click 53 582
key End
xdotool mousemove --window "$window" 400 300
sleep 0.3
shot viewer-4
key Home
xdotool mousemove --window "$window" 400 300
sleep 0.3
shot viewer-home
alive "the viewer"
# Two actions moved the pawns of file e (x 4): the board differs there from the start; turned,
# the top rows show the first player's pieces; the first player's half of the final position is
# the match's own above the bar (the match's cursor and marks were in the other half); Home is
# the setup.
differs viewer-0 viewer-2 $((112 + 64 * 4)) 12 64 576 || { echo "records: stepping changed nothing"; exit 1; }
differs viewer-2 viewer-2-turned 112 12 576 128 || { echo "records: the view did not turn"; exit 1; }
same viewer-4 match 112 $((12 + 64 * 5)) 576 192 || { echo "records: the final position is not the match's"; exit 1; }
same viewer-0 viewer-home 112 12 576 576 || { echo "records: Home is not the setup"; exit 1; }

# ---------------------------------------------------------------- 3. continued from its end
key End
click 744 500 0.8      # この局面から対戦
shot from-here
click 400 258 1.5      # 一台で対戦
alive "the continued match"
move 6 7 6 5
sleep 0.6
shot continued
stop_game
second=$(ls -1 "$work/records/"*.kolrec | grep -vxF "$first" | head -n 1)
[ -n "$second" ] || { echo "records: the continued match has no record"; ls "$work/records"; exit 1; }
[ "$(actions_of "$second")" -eq 5 ] || { echo "records: the continued record has $(actions_of "$second") actions"; cat "$second"; exit 1; }
grep -qx "Source: $(basename "$first")" "$second" || { echo "records: the new record does not name its source"; cat "$second"; exit 1; }
"$build/kolvaro-board" replay "$second" >/dev/null || { echo "records: the continued record does not replay"; exit 1; }
echo "records: kept, found, stepped through and continued; screenshots in $shots"
