#!/usr/bin/env bash
# Online end-to-end: a peer that breaks the protocol or hangs up while the waiting game plays.
set -euo pipefail
exec python3 "$2/tests/e2e/online_e2e.py" "$1" "$2" faults-waiting
