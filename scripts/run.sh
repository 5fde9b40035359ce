#!/usr/bin/env bash
# Sets up, builds what the game needs (the program, its pictures, sounds, catalogs and shipped
# formations in the run folder, none of the tests or benchmarks) and starts it in the run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh kolvaro-run-folder
cd build/run
exec ../kolvaro
