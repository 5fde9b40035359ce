#!/usr/bin/env bash
# Checks that every C++ source file of the repository is laid out as .clang-format says, and
# names each file that is not. `clang-format -i FILE` lays one out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/kolvaro-layout.$$; then
  grep -o '^[^:]*:[0-9]*' /tmp/kolvaro-layout.$$ | sort -u | head -n 40
  echo "layout check: the places above differ from .clang-format (clang-format -i FILE mends them)"
  rm -f /tmp/kolvaro-layout.$$
  exit 1
fi
rm -f /tmp/kolvaro-layout.$$
echo "layout check: ${#files[@]} files as .clang-format lays them out"
