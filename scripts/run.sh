#!/usr/bin/env bash
# Sets up, builds and starts the game in its assembled run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/run
exec ../kolvaro
