#!/usr/bin/env bash
# End-to-end load run of brevanta-server on loopback: seeds a database in bulk,
# starts the instances, runs brevanta-loadgen against them, stops everything.
#   bench/server/run-load.sh [--db sqlite|postgres] [--players N] [--instances K]
#                            [--seconds S] [--connections C] [--rate R]
#                            [--mode mixed|read|report] [--redis]
# PostgreSQL runs use BREVANTA_PG_URL (a schema of their own, dropped at the end).
# --redis keeps the rankings in a throwaway redis-server started for the run.
# Exits non-zero when a batch fails, an element answers an errorId or an instance dies.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BREVANTA_BIN:-build/default/bin}
db=sqlite players=100000 instances=1 seconds=10 connections=32 rate=0 mode=mixed redis=0
while [ $# -gt 0 ]; do
  case "$1" in
    --db) db=$2; shift 2 ;;
    --players) players=$2; shift 2 ;;
    --instances) instances=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --rate) rate=$2; shift 2 ;;
    --mode) mode=$2; shift 2 ;;
    --redis) redis=1; shift ;;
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
  if [ "$redis" = 1 ]; then bash scripts/stop-redis.sh "$work/redis"; fi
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

rank=()
if [ "$redis" = 1 ]; then
  eval "$(bash scripts/start-redis.sh "$work/redis" "${BREVANTA_LOAD_REDIS_PORT:-61499}")"
  rank=(--rank "$BREVANTA_REDIS_URL")
fi

mkdir -p "$work/images"
ports=()
for i in $(seq 1 "$instances"); do
  "$bin/brevanta-server" --listen 127.0.0.1:0 --db "$url" --images "$work/images" \
    --port-file "$work/port$i" --threads 256 "${rank[@]}" >"$work/server$i.log" 2>&1 &
  pids+=($!)
done
for i in $(seq 1 "$instances"); do
  for _ in $(seq 1 600); do [ -s "$work/port$i" ] && break; sleep 0.1; done
  [ -s "$work/port$i" ] || { echo "run-load: instance $i did not start" >&2; cat "$work/server$i.log" >&2; exit 1; }
  ports+=("$(cat "$work/port$i")")
done
grep -hE "loaded|copied" "$work"/server*.log | head -n 3

echo "== load: $instances instance(s), $connections connections, $seconds s"
"$bin/brevanta-loadgen" --ports "${ports[@]}" --players "$players" --connections "$connections" \
  --seconds "$seconds" --rate "$rate" --mode "$mode" || status=$?
echo "== server memory (RSS)"
for pid in "${pids[@]}"; do
  if [ ! -e "/proc/$pid/status" ]; then echo "run-load: an instance died during the run" >&2; status=1; continue; fi
  awk '/VmRSS/ {print $2 / 1024 " MiB"}' "/proc/$pid/status"
done
if [ "${status:-0}" -ne 0 ]; then echo "run-load: FAILED (failed batches, error answers or a dead instance; see above)" >&2; fi
exit "${status:-0}"
