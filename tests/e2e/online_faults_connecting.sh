#!/usr/bin/env bash
# Online end-to-end: a waiting side that hangs up, goes silent or breaks the protocol before the
# connecting game's match is set up.
set -euo pipefail
exec python3 "$2/tests/e2e/online_e2e.py" "$1" "$2" faults-connecting
