#!/usr/bin/env bash
# Random online games between two processes over 127.0.0.1 (kolvaro-netsoak): the real rules,
# action channel and TCP link on both sides, the boards compared after every code. A short
# run for every test pass; the tool takes --games 200 and more for a long soak.
set -euo pipefail
build="$1"
"$build/kolvaro-netsoak" --games 20 --seed "${KOLVARO_SOAK_SEED:-20261215}"
