#!/usr/bin/env bash
# Starts an ejabberd of ours in a temporary folder on free loopback ports, runs the XMPP client's
# live tests against it, and stops it however the tests end.
# usage: xmpp_live.sh TEST_PROGRAM SOURCE_DIR [gtest options...]
set -euo pipefail
program="$1"
src="$2"
shift 2
work="$(mktemp -d)"
cleanup() {
  bash "$src/scripts/server.sh" stop --dir "$work" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
started=$(date +%s%N)
bash "$src/scripts/server.sh" start --dir "$work" >/dev/null
echo "server ready after $(( ($(date +%s%N) - started) / 1000000 )) ms"
KOLVARO_SERVER_DIR="$work" "$program" "$@"
