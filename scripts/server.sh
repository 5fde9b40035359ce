#!/usr/bin/env bash
# Runs a private kolvaro server: an ejabberd node (and the referee once it is built) as the
# current user, with its configuration, certificate, database, logs, Erlang cookie and node
# name in one folder of its own. Never touches the system's ejabberd service.
#
#   server.sh start  [--dir D] [--host H] [--port P] [--component-port P] [--domain X]
#   server.sh stop   [--dir D]
#   server.sh status [--dir D]
#
# Ports not given are picked free on the host. `start` waits until the node accepts clients,
# then prints the address to give players and writes it to D/server.env for scripts and tests.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd -P)"
template="$repo/server/ejabberd.yml.in"

usage() {
  sed -n '6,8p' "$0" | sed 's/^#   //' >&2
  exit 2
}
fail() {
  echo "server: $*" >&2
  exit 1
}

command="${1:-}"
[ -n "$command" ] || usage
shift
dir="${XDG_STATE_HOME:-$HOME/.local/state}/kolvaro/server"
host="127.0.0.1"
port=""
component_port=""
domain="kolvaro.localhost"
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --dir) dir="$2" ;;
    --host) host="$2" ;;
    --port) port="$2" ;;
    --component-port) component_port="$2" ;;
    --domain) domain="$2" ;;
    *) usage ;;
  esac
  shift 2
done

# Every value below ends up inside the YAML configuration or a command's arguments: only
# plain forms are accepted, so nothing typed can add options or break out of a string.
[[ "$dir" =~ ^[A-Za-z0-9._/+-]+$ ]] || fail "the folder may hold only letters, digits and . _ / + -"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd -P)"
[[ "$dir" =~ ^/[A-Za-z0-9._/+-]+$ ]] || fail "the folder's full path may hold only letters, digits and . _ / + -"
pidfile="$dir/ejabberd.pid"
referee_pidfile="$dir/referee.pid"

valid_port() { [[ "$1" =~ ^[0-9]{1,5}$ ]] && [ "$1" -ge 1 ] && [ "$1" -le 65535 ]; }

# Prints a port that is free on the given address now (the kernel picks it).
free_port() {
  python3 -c 'import socket,sys
s=socket.socket(socket.AF_INET6 if ":" in sys.argv[1] else socket.AF_INET)
s.bind((sys.argv[1],0)); print(s.getsockname()[1])' "$1"
}

# True while the process in the pid file is this folder's node.
node_running() {
  [ -f "$pidfile" ] || return 1
  local pid
  pid="$(cat "$pidfile")"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$dir/spool"
}

# Stops the process in a pid file politely, then for good after ten seconds.
stop_pid() {
  local file="$1" what="$2" pid
  [ -f "$file" ] || return 0
  pid="$(cat "$file")"
  if [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "server: $what did not stop in 10 s; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$file"
}

# Waits (at most 30 s) until the node answers a client's stream header with its features;
# gives up at once when the log says ejabberd could not start.
wait_for_clients() {
  python3 - "$1" "$2" "$3" "$dir/logs/ejabberd.log" <<'EOF'
import socket, sys, time
host, port, domain, log = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
deadline = time.monotonic() + 30
while time.monotonic() < deadline:
    try:
        with open(log, errors="replace") as f:
            if "Failed to start ejabberd" in f.read():
                sys.exit(1)
    except OSError:
        pass
    try:
        with socket.create_connection((host, port), timeout=2) as s:
            s.sendall(("<?xml version='1.0'?><stream:stream to='%s' version='1.0' "
                       "xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>"
                       % domain).encode())
            got = b""
            while b"</stream:features>" not in got and len(got) < 65536:
                part = s.recv(4096)
                if not part:
                    break
                got += part
            if b"starttls" in got:
                sys.exit(0)
    except OSError:
        pass
    time.sleep(0.1)
sys.exit(1)
EOF
}

start() {
  [[ "$domain" =~ ^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?(\.[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)+$ ]] ||
    fail "the domain must be a lower-case host name with at least one dot, like kolvaro.example.org"
  python3 -c 'import ipaddress,sys; ipaddress.ip_address(sys.argv[1])' "$host" 2>/dev/null ||
    fail "the host must be an IP address to listen on, like 127.0.0.1 or ::"
  [ -n "$port" ] || port="$(free_port "$host")"
  [ -n "$component_port" ] || component_port="$(free_port "$host")"
  valid_port "$port" || fail "the client port must be a number from 1 to 65535"
  valid_port "$component_port" || fail "the component port must be a number from 1 to 65535"
  [ "$port" != "$component_port" ] || fail "the client and component ports must differ"
  node_running && fail "a server already runs in $dir (stop it first)"
  local erl ejabberd_lib
  erl="$(command -v erl)" || fail "Erlang is not installed (run scripts/setup.sh)"
  ejabberd_lib="$(ls -d /usr/lib/*/ejabberd-[0-9]*/ebin 2>/dev/null | head -n 1)"
  [ -n "$ejabberd_lib" ] || fail "ejabberd is not installed (run scripts/setup.sh)"
  ejabberd_lib="$(dirname "$(dirname "$ejabberd_lib")")"

  umask 077
  mkdir -p "$dir/spool" "$dir/logs" "$dir/tls"
  # The certificate is for local use only; a public server puts a real one at the same paths.
  if [ ! -s "$dir/tls/cert.pem" ] || [ ! -s "$dir/tls/key.pem" ]; then
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 825 \
      -subj "/CN=$domain" -addext "subjectAltName=DNS:$domain,DNS:*.$domain" \
      -keyout "$dir/tls/key.pem" -out "$dir/tls/cert.pem" 2>/dev/null ||
      fail "could not make the local certificate with openssl"
  fi
  # A new component secret at every start, readable by this user only; the referee reads the
  # same file. It never appears in the repository or on a command line.
  local secret
  secret="$(openssl rand -hex 32)"
  printf '%s\n' "$secret" >"$dir/referee.secret"
  printf "define_macro:\n  'REFEREE_SECRET': \"%s\"\n" "$secret" >"$dir/referee_secret.yml"
  chmod 600 "$dir/referee.secret" "$dir/referee_secret.yml" "$dir/tls/key.pem"

  local config
  config="$(cat "$template")"
  config="${config//@DOMAIN@/$domain}"
  config="${config//@DIR@/$dir}"
  config="${config//@HOST@/$host}"
  config="${config//@C2S_PORT@/$port}"
  config="${config//@COMPONENT_PORT@/$component_port}"
  printf '%s\n' "$config" >"$dir/ejabberd.yml"
  # Erlang's name lookups stay inside this machine's files.
  printf '{lookup, [file, native]}.\n' >"$dir/inetrc"

  # A node name of its own per folder, and a fixed distribution port on loopback instead of
  # the shared epmd daemon. HOME is the folder, so Erlang keeps its cookie (mode 0400) there.
  local node dist_port
  node="kolvaro-$(printf '%s' "$dir" | sha256sum | cut -c1-12)"
  dist_port="$(free_port 127.0.0.1)"
  rm -f "$pidfile"
  (
    cd "$dir"
    env HOME="$dir" \
      EJABBERD_CONFIG_PATH="$dir/ejabberd.yml" \
      EJABBERD_LOG_PATH="$dir/logs/ejabberd.log" \
      EJABBERD_PID_PATH="$pidfile" \
      ERL_CRASH_DUMP="$dir/logs/erl_crash.dump" \
      ERL_INETRC="$dir/inetrc" \
      ERL_LIBS="$ejabberd_lib" \
      ERL_MAX_PORTS=32000 ERL_MAX_ETS_TABLES=1400 \
      "$erl" -sname "$node@localhost" +K true +P 250000 \
      -erl_epmd_port "$dist_port" -start_epmd false \
      -kernel inet_dist_use_interface '{127,0,0,1}' \
      -mnesia dir "\"$dir/spool\"" -s ejabberd -noinput -detached \
      -env ERL_CRASH_DUMP_BYTES 0
  ) || fail "Erlang did not start; see $dir/logs"

  if ! wait_for_clients "$host" "$port" "$domain"; then
    echo "server: the node did not accept clients within 30 s; last log lines:" >&2
    tail -n 20 "$dir/logs/ejabberd.log" >&2 2>/dev/null || true
    stop_pid "$pidfile" "ejabberd"
    exit 1
  fi
  node_running || fail "the node started but wrote no pid file"

  cat >"$dir/server.env" <<EOF
host=$host
port=$port
component_port=$component_port
domain=$domain
lobby=lobby@rooms.$domain
certificate=$dir/tls/cert.pem
EOF
  start_referee
  echo "server: ready. Players connect to $host port $port, domain $domain."
}

# The referee joins as the component referee.DOMAIN when its program is built.
start_referee() {
  local referee=""
  for candidate in "$repo/build/kolvaro-referee" "$(command -v kolvaro-referee || true)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && referee="$candidate" && break
  done
  if [ -z "$referee" ]; then
    echo "server: the referee (kolvaro-referee) is not built; the server runs without it."
    return 0
  fi
  "$referee" --host "$host" --port "$component_port" --domain "referee.$domain" \
    --secret-file "$dir/referee.secret" --state "$dir/referee" \
    >>"$dir/logs/referee.log" 2>&1 &
  echo $! >"$referee_pidfile"
  echo "server: the referee runs as referee.$domain."
}

stop() {
  stop_pid "$referee_pidfile" "the referee"
  if node_running; then
    stop_pid "$pidfile" "ejabberd"
    echo "server: stopped."
  else
    rm -f "$pidfile"
    echo "server: not running in $dir."
  fi
  rm -f "$dir/server.env"
}

status() {
  if node_running && [ -f "$dir/server.env" ]; then
    echo "server: running in $dir"
    cat "$dir/server.env"
  else
    echo "server: not running in $dir"
    return 3
  fi
}

case "$command" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  *) usage ;;
esac
