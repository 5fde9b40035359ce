#!/usr/bin/env bash
# Shows that the include check catches what the link checks cannot: copies the product folders
# to a scratch folder and plants two includes that need nothing linked, one from the formations
# layer up into the match layer, one from the formations layer's headless part into its own
# windowed part. Exit status 0 when the check named both, with file, line and layers; 1 when not.
#
#   bash scripts/layer_includes_demo.sh BUILD/layer_order.txt
set -uo pipefail
order=$1
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for folder in $(awk '$1 == "sources" || $1 == "headless" { for (i = 3; i <= NF; i++) print $i }' \
                  "$order" | xargs -n1 dirname | sort -u); do
  mkdir -p "$scratch/$folder"
  cp -p "$folder"/* "$scratch/$folder"/ 2>/dev/null
done
# Deliberate offences, each on a line of its own at the end of the file.
echo '#include "match/core/match_board.h"' >>"$scratch/formations/board_preview.cpp"
up_line=$(wc -l <"$scratch/formations/board_preview.cpp")
echo '#include "formations/read_limit.h"' >>"$scratch/formations/core/board_file.cpp"
headless_line=$(wc -l <"$scratch/formations/core/board_file.cpp")

python3 scripts/layer_includes.py "$order" "$scratch" 2>"$scratch/log"
status=$?
cat "$scratch/log"
want_up="formations/board_preview.cpp:$up_line: includes match/core/match_board.h: layer formations may not include layer match"
want_headless="formations/core/board_file.cpp:$headless_line: includes formations/read_limit.h: the headless part of layer formations may not include the windowed part of layer formations"
if [ "$status" = 1 ] && grep -qF "$want_up" "$scratch/log" && grep -qF "$want_headless" "$scratch/log" &&
   [ "$(grep -c ': includes ' "$scratch/log")" = 2 ]; then
  echo "layer include demo: both planted includes were named, and nothing else"
  exit 0
fi
echo "layer include demo: the check did not name the planted includes (status $status)" >&2
exit 1
