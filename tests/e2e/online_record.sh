#!/usr/bin/env bash
# Online end-to-end: the two games of a whole match by clicks write the same record (setup and
# actions), each naming itself and the other PC by its address, and both replay to one position.
set -euo pipefail
exec python3 "$2/tests/e2e/online_e2e.py" "$1" "$2" record
