#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (the run folder is build/run).
# Builds every target (tests, tools and benchmarks included), or only the TARGETS given.
# Usage: build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Line tables only: enough for a backtrace or a profile, and quicker to compile.
# The test command sets KOLVARO_WERROR=ON: warnings stop its builds, not a player's.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DKOLVARO_WERROR=${KOLVARO_WERROR:-OFF}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j2 --target "$@"
else
  cmake --build build -j2
fi
