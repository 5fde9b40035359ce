#!/usr/bin/env bash
# The run command (scripts/run.sh) builds only what the game needs before it starts it:
#   1. run from a copy of the scripts, with a cmake that only notes its arguments and a stand-in
#      game, it configures, builds the target kolvaro-run-folder alone, and starts the game in
#      build/run;
#   2. in the real build, that target makes the program, its pictures and sounds, the English
#      catalog and the shipped formations, and no test program or benchmark.
# Usage: run_command.sh BUILD_DIR SOURCE_DIR.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
fail() { echo "run_command: $*"; exit 1; }
tmp=$(mktemp -d /tmp/kolvaro-run-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# ---------------------------------------------------------------- 1. what the script asks for
tree="$tmp/tree"
mkdir -p "$tree/scripts" "$tree/build/run" "$tmp/bin"
cp "$source_dir"/scripts/{run,build,setup}.sh "$tree/scripts/"
cat >"$tmp/bin/cmake" <<STUB
#!/usr/bin/env bash
echo "\$*" >>"$tmp/cmake.log"
STUB
cat >"$tree/build/kolvaro" <<STUB
#!/usr/bin/env bash
pwd >"$tmp/started"
STUB
chmod +x "$tmp/bin/cmake" "$tree/build/kolvaro"
PATH="$tmp/bin:$PATH" bash "$tree/scripts/run.sh" >"$tmp/run.log" 2>&1 \
  || { cat "$tmp/run.log"; fail "scripts/run.sh failed"; }
builds=$(grep -- '--build' "$tmp/cmake.log" || true)
[ "$builds" = "--build build -j2 --target kolvaro-run-folder" ] \
  || fail "the run command builds: '$builds'"
[ "$(cat "$tmp/started" 2>/dev/null)" = "$tree/build/run" ] || fail "the game was not started in build/run"

# ---------------------------------------------------------------- 2. what the target holds
ninja -C "$build" -t commands kolvaro-run-folder >"$tmp/commands" \
  || fail "the build has no target kolvaro-run-folder"
for wanted in "-o kolvaro " "kolvaro-artgen " "msgfmt" "copy_missing.cmake"; do
  grep -qF -- "$wanted" "$tmp/commands" || fail "the run folder target does not run '$wanted'"
done
! grep -E -- '-o (test_|bench_)[a-z_]+ ' "$tmp/commands" \
  || fail "the run folder target builds tests or benchmarks"
echo "run_command: the run command builds only the game and its run folder, then starts it"
