#!/usr/bin/env bash
# Shows that an include running back up a layer fails the build: copies the checkout to a
# scratch folder, makes the formations layer call into the match layer above it, and builds
# that layer's link check. Exit status 0 when the build failed as it must, 1 when it did not.
#
#   bash scripts/layer_demo.sh
set -uo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z | xargs -0 -I{} cp --parents {} "$scratch"
cat >> "$scratch/formations/board_preview.cpp" <<'CPP'

// Deliberate back-include for the layer demo: the formations layer reaching up into the match.
#include "match/turn_flow.h"
void layerDemoReachesUp(MatchBoard& board) { updateBoard(board); }
CPP
cmake -S "$scratch" -B "$scratch/build" -G Ninja -DKOLVARO_BENCH=OFF >/dev/null
if ! cmake --build "$scratch/build" -j2 --target layer_check_formations >"$scratch/log" 2>&1; then
  grep -E "undefined reference|error:" "$scratch/log"
  echo "layer demo: the back-include failed to link, as it must"
  exit 0
fi
echo "layer demo: the back-include linked; the layer check is broken" >&2
exit 1
