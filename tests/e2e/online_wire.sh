#!/usr/bin/env bash
# Online end-to-end: the waiting game's bytes on the wire, checked by a protocol peer for both coin
# outcomes (exactly 1 + 4(n+1) bytes before the first move).
set -euo pipefail
exec python3 "$2/tests/e2e/online_e2e.py" "$1" "$2" wire
