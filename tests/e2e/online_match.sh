#!/usr/bin/env bash
# Online end-to-end: two games play a whole match by clicks, one waiting and one connecting, for both
# coin outcomes; their links must pass the same codes with equal boards after each.
set -euo pipefail
exec python3 "$2/tests/e2e/online_e2e.py" "$1" "$2" match
