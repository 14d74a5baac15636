#!/usr/bin/env bash
# End-to-end load run of brevanta-server on loopback: seeds a database in bulk,
# starts the instances, runs brevanta-loadgen against them, stops everything.
#   bench/server/run-load.sh [--db sqlite|postgres] [--players N] [--instances K]
#                            [--seconds S] [--connections C] [--rate R]
# PostgreSQL runs use BREVANTA_PG_URL (a schema of their own, dropped at the end).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BREVANTA_BIN:-build/default/bin}
db=sqlite players=100000 instances=1 seconds=10 connections=32 rate=0
while [ $# -gt 0 ]; do
  case "$1" in
    --db) db=$2; shift 2 ;;
    --players) players=$2; shift 2 ;;
    --instances) instances=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --rate) rate=$2; shift 2 ;;
    *) echo "run-load: unknown option $1" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d /tmp/brevanta-load.XXXXXX)
pids=()
schema=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ -n "$schema" ]; then psql "$BREVANTA_PG_URL" -qc "DROP SCHEMA $schema CASCADE" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

case "$db" in
  sqlite) url="sqlite:$work/server.db" ;;
  postgres)
    : "${BREVANTA_PG_URL:?set BREVANTA_PG_URL (scripts/start-postgres.sh prints it)}"
    schema="load_$$"
    psql "$BREVANTA_PG_URL" -qc "CREATE SCHEMA $schema" >/dev/null
    url="$BREVANTA_PG_URL?options=-csearch_path%3D$schema" ;;
  *) echo "run-load: --db is sqlite or postgres" >&2; exit 2 ;;
esac

echo "== seeding $players players per period ($db)"
"$bin/brevanta-seed" --db "$url" --players "$players"
# Flush the seeding's WAL now, so its checkpoint does not stall the measured run.
if [ "$db" = postgres ]; then psql "$BREVANTA_PG_URL" -qc CHECKPOINT >/dev/null; fi

mkdir -p "$work/images"
ports=()
for i in $(seq 1 "$instances"); do
  "$bin/brevanta-server" --listen 127.0.0.1:0 --db "$url" --images "$work/images" \
    --port-file "$work/port$i" --threads 256 >"$work/server$i.log" 2>&1 &
  pids+=($!)
done
for i in $(seq 1 "$instances"); do
  for _ in $(seq 1 600); do [ -s "$work/port$i" ] && break; sleep 0.1; done
  [ -s "$work/port$i" ] || { echo "run-load: instance $i did not start" >&2; cat "$work/server$i.log" >&2; exit 1; }
  ports+=("$(cat "$work/port$i")")
done
grep -h "loaded" "$work"/server*.log | head -n 3

echo "== load: $instances instance(s), $connections connections, $seconds s"
"$bin/brevanta-loadgen" --ports "${ports[@]}" --players "$players" --connections "$connections" \
  --seconds "$seconds" --rate "$rate" || echo "run-load: some batches failed (see above)"
echo "== server memory (RSS)"
for pid in "${pids[@]}"; do awk '/VmRSS/ {print $2 / 1024 " MiB"}' "/proc/$pid/status"; done
