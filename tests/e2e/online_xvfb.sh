#!/usr/bin/env bash
# Online end-to-end: two copies of the real game binary on one Xvfb display play over
# 127.0.0.1, one waiting and one connecting (online_xvfb.py).
set -euo pipefail
exec 9>"${TMPDIR:-/tmp}/kolvaro-online-11686.lock"
flock 9
exec xvfb-run -a -s "-screen 0 1700x700x24" python3 "$2/tests/e2e/online_xvfb.py" "$1" "$2"
