#!/usr/bin/env bash
# scripts/server.sh: refuses values that could change the configuration, starts a node as the
# current user on free loopback ports in a folder of its own, keeps the referee's secret out of
# the configuration and readable by this user only, listens on nothing else, and stops.
# usage: server_script.sh SOURCE_DIR
set -euo pipefail
src="$1"
script="$src/scripts/server.sh"
work="$(mktemp -d)"
cleanup() {
  bash "$script" stop --dir "$work/node" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

# Refused before anything is written or started, each with its own reason.
while IFS='|' read -r what option value reason; do
  out="$(bash "$script" start --dir "$work/bad" "$option" "$value" 2>&1)" && status=0 || status=$?
  check "refuses $what" "[ $status != 0 ] && grep -qF -- '$reason' <<<\"\$out\""
done <<'CASES'
a domain that breaks out of the YAML string|--domain|evil"x.localhost|the domain must be
a domain without a dot|--domain|localhost|the domain must be
an upper-case domain|--domain|Kolvaro.Example|the domain must be
a host that is not an address|--host|example.org|the host must be an IP address
a port out of range|--port|70000|the client port must be
a port that is not a number|--port|5222x|the client port must be
a folder with a quote|--dir|/tmp/a"b|the folder may hold only
CASES
check "nothing was started for refused values" "[ ! -e \"$work/bad/ejabberd.yml\" ]"

bash "$script" start --dir "$work/node" >"$work/start.out"
check "start prints the address for players" "grep -q 'Players connect to 127.0.0.1 port' '$work/start.out'"
check "status reports the running node" "bash '$script' status --dir '$work/node' >/dev/null"
# shellcheck disable=SC1091
. "$work/node/server.env"
pid="$(cat "$work/node/ejabberd.pid")"
check "the node runs as the current user" "[ \"\$(stat -c %U /proc/$pid)\" = \"\$(id -un)\" ]"
secret="$(cat "$work/node/referee.secret")"
check "the secret is readable by this user only" "[ \"\$(stat -c %a '$work/node/referee.secret')\" = 600 ]"
check "the secret is not in the configuration" "! grep -qF '$secret' '$work/node/ejabberd.yml'"
check "the secret is not on the node's command line" "! tr '\\0' ' ' </proc/$pid/cmdline | grep -qF '$secret'"
check "the private key is readable by this user only" "[ \"\$(stat -c %a '$work/node/tls/key.pem')\" = 600 ]"
listening="$(ss -Htlnup 2>/dev/null | grep "pid=$pid," | awk '{print $5}' | sort)"
check "listens only on loopback" "[ -n \"\$listening\" ] && ! printf '%s\n' \"\$listening\" | grep -qv '^127\\.0\\.0\\.1:'"
check "the client and component ports are the ones in server.env" \
  "printf '%s\n' \"\$listening\" | grep -qx '127.0.0.1:$port' && printf '%s\n' \"\$listening\" | grep -qx '127.0.0.1:$component_port'"
check "listens on three ports: clients, the referee, the node's own distribution" \
  "[ \"\$(printf '%s\n' \"\$listening\" | wc -l)\" = 3 ]"
check "a second start in the same folder is refused" "! bash '$script' start --dir '$work/node' >/dev/null 2>&1"

bash "$script" stop --dir "$work/node" >/dev/null
check "stop ends the node" "! kill -0 $pid 2>/dev/null"
check "status reports it stopped" "! bash '$script' status --dir '$work/node' >/dev/null"
[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
