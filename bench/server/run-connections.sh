#!/usr/bin/env bash
# Idle and slow connections against one brevanta-server on loopback (SQLite):
#   bench/server/run-connections.sh [--idle N] [--slow M] [--seconds S] [-- server flags...]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BREVANTA_BIN:-build/default/bin}
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; break ;;
    *) bench_args+=("$1"); shift ;;
  esac
done

work=$(mktemp -d /tmp/brevanta-conn.XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# The clients and the server each hold one descriptor per connection.
ulimit -n "$(ulimit -Hn)"
mkdir -p "$work/images"
"$bin/brevanta-server" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" --images "$work/images" \
  --port-file "$work/port" "$@" >"$work/server.log" 2>&1 &
pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { cat "$work/server.log" >&2; exit 1; }
"$bin/brevanta-connbench" --port "$(cat "$work/port")" --server-pid "$pid" "${bench_args[@]}"
