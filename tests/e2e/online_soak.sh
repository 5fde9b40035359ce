#!/usr/bin/env bash
# Random online games between two processes over 127.0.0.1 (kolvaro-netsoak): the real rules,
# action channel and TCP link on both sides, a new connection for every game, the boards
# compared after every code, and no files left open by the games. Up to a thousand games, none
# begun after twenty seconds (a busy machine plays fewer; every game played is checked); the
# tool takes more games and seconds for a longer soak.
set -euo pipefail
build="$1"
"$build/kolvaro-netsoak" --games 1000 --seconds 20 --seed "${KOLVARO_SOAK_SEED:-20261215}"
