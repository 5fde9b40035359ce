#!/usr/bin/env bash
# A newcomer's first steps in the real game window under Xvfb, driven with xdotool:
#   1. title -> 対戦 -> PC1台 -> pick a shipped formation -> start: the match is shown;
#   2. title -> 陣形作成 -> place pieces -> save under a new name -> the formation is listed
#      in the board selection and its preview shows the placed pieces.
# Usage: newcomer.sh BUILD_DIR SOURCE_DIR. Screenshots stay in BUILD_DIR/e2e-newcomer/.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
shots="$build/e2e-newcomer"
screen="/usr/bin/python3 $source_dir/tests/e2e/newcomer_screen.py"
xvfb_name=newcomer
. "$source_dir/tests/e2e/xvfb.sh"
[ -x "$build/kolvaro" ] || { echo "newcomer: $build/kolvaro is not built"; exit 1; }
ls "$build/run/save/"*.board >/dev/null 2>&1 || { echo "newcomer: no shipped formations"; exit 1; }
xvfb_enter 1024x768x24 "$build" "$source_dir"
rm -rf "$shots"
mkdir -p "$shots"

# The generated data and a copy of the shipped formations.
xvfb_work_folder "$build" "$build/run/save/"*.board

start_game() {
  xvfb_start_game "$build/kolvaro" "$shots/game-$1.log"
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "800x600" ] || { echo "newcomer: the window is $geometry, not 800x600"; exit 1; }
  # Let the title scene settle and pass its warm-up.
  sleep 1.5
}
stop_game() { xvfb_stop_game; }
# A left click, then time for the next scene or dialog to pass its ten-frame warm-up.
click() { xvfb_click "$1" "$2" 0.3 "${3:-0.8}"; }
shot() { $screen grab "$window" "$shots/$1.png"; }
alive() { kill -0 "$game_pid" 2>/dev/null || { echo "newcomer: the game ended during $1"; exit 1; }; }

# ---------------------------------------------------------------- 1. a match at one PC
start_game match
shot title
click 412 256          # 対戦
click 390 276          # PC1台のみで対戦します
shot select-empty
click 200 28           # the first formation of the list
shot select-chosen
alive "the board selection"
# The preview (400..800 x 0..400) now shows the chosen formation.
changed=$($screen differ "$shots/select-empty.png" "$shots/select-chosen.png" 416 16 368 368)
awk -v c="$changed" 'BEGIN { exit !(c > 0.05) }' || { echo "newcomer: the preview stayed empty ($changed)"; exit 1; }
click 680 450 1.5      # start
shot match
alive "the start of the match"
# The board selection's list and preview are gone: the match fills the picture.
changed=$($screen differ "$shots/select-chosen.png" "$shots/match.png" 0 0 800 600)
awk -v c="$changed" 'BEGIN { exit !(c > 0.3) }' || { echo "newcomer: no match on screen ($changed)"; exit 1; }
stop_game

# ---------------------------------------------------------------- 2. a formation of one's own
start_game editor
click 412 384          # 陣形作成
click 48 80            # the first player's go stone
click 400 300          # cell (4, 4)
click 400 364          # cell (4, 5)
click 736 208          # the second player's chess pawn
click 208 108          # cell (1, 1)
shot editor
click 56 564           # save
shot save-dialog
# Keys go to the window under the pointer (no window manager runs under Xvfb).
xdotool type --delay 50 "newcomer"
xdotool key Return
sleep 0.8
shot saved-notice
click 400 312          # はい
[ -f "$work/save/newcomer.board" ] || { echo "newcomer: save/newcomer.board was not written"; exit 1; }
size=$(stat -c %s "$work/save/newcomer.board")
[ "$size" -eq $((4 * (33 + 3))) ] || { echo "newcomer: newcomer.board is $size bytes"; exit 1; }
click 744 564          # title
click 400 268          # はい
click 412 256          # 対戦
click 390 276          # PC1台
shot select-list
# The new formation is listed in name order among the others; choose it by its row.
index=$(cd "$work/save" && LC_ALL=C ls -1 | grep -i '\.board$' | LC_ALL=C sort | grep -nx 'newcomer.board' | cut -d: -f1)
[ -n "$index" ] && [ "$index" -le 16 ] || { echo "newcomer: newcomer.board not on the first page"; exit 1; }
click 200 $((28 + 32 * (index - 1)))
shot select-newcomer
alive "the board selection"
# Against the empty preview, its preview shows pieces on (4, 4), (4, 5) and (1, 1) and
# nothing on (7, 7).
preview_change() {
  $screen differ "$shots/select-list.png" "$shots/select-newcomer.png" \
    $((416 + $1 * 368 / 9 + 4)) $((16 + $2 * 368 / 9 + 4)) 32 32
}
for cell in "4 4" "4 5" "1 1"; do
  changed=$(preview_change $cell)
  awk -v c="$changed" 'BEGIN { exit !(c > 0.1) }' || { echo "newcomer: no piece in the preview at $cell"; exit 1; }
done
changed=$(preview_change 7 7)
awk -v c="$changed" 'BEGIN { exit !(c == 0) }' || { echo "newcomer: the preview shows a piece at 7 7"; exit 1; }
stop_game
echo "newcomer: both paths passed; screenshots in $shots"
