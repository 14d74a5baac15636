#!/usr/bin/env bash
# Side by side on loopback: brevanta-server on one pinned core against
# redis-server (AOF, fsync every second) on another, the same seeded rows in
# both, the clients on cores of their own, everything in this one process tree.
# Prints each figure and its ratio to Redis; exits non-zero when a run fails.
#   bench/server/run-versus-redis.sh [--players N] [--seconds S] [--rounds R] [--sustained-seconds L] [--full-rate-seconds F]
#       [--connections C] [--server-core A] [--redis-core B] [--client-cores LIST] [--server-threads T]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BREVANTA_BIN:-build/default/bin}
# The 10,000/s phase runs longer: the folds of what it logs come back every few
# seconds, and a short window may hold none of them. The last phase holds the
# full rate for a minute: the report log fills up and the rate settles where the
# folds into the board keep up with it.
players=1000000 seconds=5 rounds=3 sustained=20 full_rate=60 connections=32 server_core=12 redis_core=13 client_cores=8-11 server_threads=256
while [ $# -gt 0 ]; do
  case "$1" in
    --players) players=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --sustained-seconds) sustained=$2; shift 2 ;;
    --full-rate-seconds) full_rate=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --server-core) server_core=$2; shift 2 ;;
    --redis-core) redis_core=$2; shift 2 ;;
    --client-cores) client_cores=$2; shift 2 ;;
    --server-threads) server_threads=$2; shift 2 ;;
    *) echo "run-versus-redis: unknown option $1" >&2; exit 2 ;;
  esac
done
# Two report phases follow the rounds; see server_reports for the bound.
[ "$rounds" -ge 1 ] && [ "$rounds" -le 10 ] || { echo "run-versus-redis: --rounds must be 1 to 10" >&2; exit 2; }
command -v redis-server >/dev/null || { echo "run-versus-redis: redis-server not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/brevanta-versus.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
client=(taskset -c "$client_cores")

echo "== seeding $players players into the weekly board"
"$bin/brevanta-seed" --db "sqlite:$work/server.db" --players "$players" --types 17

# Above the ephemeral range, so no outgoing connection holds it.
redis_port=${BREVANTA_VERSUS_REDIS_PORT:-61498}
taskset -c "$redis_core" redis-server --bind 127.0.0.1 --port "$redis_port" --dir "$work" --save '' \
  --appendonly yes --appendfsync everysec --logfile "$work/redis.log" &
pids+=($!)
redis_pid=$!
mkdir -p "$work/images"
taskset -c "$server_core" "$bin/brevanta-server" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" \
  --images "$work/images" --port-file "$work/port" --threads "$server_threads" >"$work/server.log" 2>&1 &
pids+=($!)
server_pid=$!
for _ in $(seq 1 600); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "run-versus-redis: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
port=$(cat "$work/port")
for _ in $(seq 1 100); do redis-cli -p "$redis_port" ping 2>/dev/null | grep -q PONG && break; sleep 0.05; done

"${client[@]}" "$bin/brevanta-redis-bench" --port "$redis_port" --players "$players" --mode seed | tee "$work/redis-seed.txt"
"$bin/brevanta-redis-bench" --port "$redis_port" --players "$players" --mode memory | tee "$work/server-memory.txt"

# The figure after "(" and before "/s)" on the line matching $2 in file $1.
rate() { grep -m1 "$2" "$1" | sed -E 's/.*\(([0-9.]+)\/s\).*/\1/'; }
p99() { grep -m1 "$2" "$1" | sed -E 's/.*p99 ([0-9.]+) ms.*/\1/'; }
# Processor time (user + system, in clock ticks) a process has used so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Operations a second that one core of the process would serve, from the run's
# count and the processor time the process spent on it: unlike the rate, it
# does not depend on how much of its core the process was given, so it stays
# comparable on a busy machine. Written to $name.cpu.
per_core() {  # name, pid, ticks before, operations
  awk -v used=$(( $(ticks "$2") - $3 )) -v hz="$(getconf CLK_TCK)" -v ops="$4" \
    'BEGIN { s = used / hz; printf "%.0f", (s > 0 ? ops / s : 0) }' >"$work/$1.cpu"
  echo "$1: $(cat "$work/$1.cpu") a second per core of its own processor time"
}
run_server() {  # name, seconds, loadgen arguments...
  local name=$1 length=$2; shift 2
  local before; before=$(ticks "$server_pid")
  "${client[@]}" "$bin/brevanta-loadgen" --ports "$port" --players "$players" --connections "${phase_connections:-$connections}" \
    --seconds "$length" "$@" >"$work/$name.txt" || { cat "$work/$name.txt"; echo "run-versus-redis: $name failed" >&2; return 1; }
  cat "$work/$name.txt"
  per_core "$name" "$server_pid" "$before" "$(sed -nE 's/^batches ([0-9]+) .*/\1/p' "$work/$name.txt")"
}
run_redis() {  # name, brevanta-redis-bench arguments...
  local name=$1; shift
  local before; before=$(ticks "$redis_pid")
  "${client[@]}" "$bin/brevanta-redis-bench" --port "$redis_port" --players "$players" \
    --connections "$connections" --seconds "$seconds" "$@" >"$work/$name.txt" || { cat "$work/$name.txt"; echo "run-versus-redis: $name failed" >&2; return 1; }
  cat "$work/$name.txt"
  per_core "$name" "$redis_pid" "$before" "$(sed -nE 's/^redis [a-z-]+: ([0-9]+) operations.*/\1/p' "$work/$name.txt")"
}
# Each report phase picks players of its own, and the server's start 50 above the
# phase before: a replayed phase would only rewrite rows with what they hold,
# which both sides do faster than a raise. A seeded player's raise bound allows
# a dozen phases.
report_phase=0
server_reports() {  # name, seconds, loadgen arguments...
  report_phase=$((report_phase + 1))
  run_server "$@" --mode report --sequence "$report_phase" --first-amount $((3000 + 50 * (report_phase - 1)))
}

# The machine's speed moves within seconds: each pair runs in rounds, one side
# after the other, and each ratio is the median of the rounds' ratios.
for round in $(seq 1 "$rounds"); do
  echo "== reads, round $round of $rounds: top 100 with metadata and the player's rank"
  run_server "server-read-$round" "$seconds" --mode read
  run_redis "redis-read-meta-$round" --mode read-meta
  run_redis "redis-read-pair-$round" --mode read-pair
done
# Each report round, and the 10,000/s phase, starts from a folded log, as the
# first does: what an earlier round logged is the folder's work between rounds,
# however fast that round happened to run (the last phase shows it).
wait_folded() {
  for _ in $(seq 1 1200); do
    curl -fs "http://127.0.0.1:$port/metrics" | grep -q '^brevanta_reports_unfolded 0$' && return 0
    sleep 0.1
  done
  echo "run-versus-redis: the report log was not folded within 120 s" >&2
  return 1
}
for round in $(seq 1 "$rounds"); do
  echo "== reports, round $round of $rounds"
  wait_folded
  server_reports "server-report-$round" "$seconds"
  run_redis "redis-report-$round" --mode report --sequence "$round"
done
echo "== reports at 10,000 a second for $sustained s"
wait_folded
# Each connection waits for its answer, so twice the connections keep the rate
# up when an answer takes as long as a connection's share of the interval.
phase_connections=$((connections * 2)) server_reports server-report-10k "$sustained" --rate 10000
echo "== reports at full rate for $full_rate s"
server_reports server-report-held "$full_rate"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
median() { awk 'NF' | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# A figure of one round: its rate (the line matching $3, Redis's own line for a
# redis- run) or, with $3 "cpu", its rate per core.
figure() {  # name, round, pattern or cpu
  if [ "$3" = cpu ]; then cat "$work/$1-$2.cpu"; else rate "$work/$1-$2.txt" "$3"; fi
}
# The median over the rounds of server/Redis, with each round's ratio.
round_ratios() {  # server name, server pattern or cpu, redis name
  local each=() pattern=$2 redis_pattern=redis
  [ "$pattern" = cpu ] && redis_pattern=cpu
  for round in $(seq 1 "$rounds"); do
    each+=("$(ratio "$(figure "$1" "$round" "$pattern")" "$(figure "$3" "$round" "$redis_pattern")")")
  done
  echo "$(printf '%s\n' "${each[@]}" | median)x (rounds: ${each[*]})"
}
redis_report_median() {  # redis (its rate) or cpu
  for round in $(seq 1 "$rounds"); do figure redis-report "$round" "$1"; echo; done | median
}
echo "== ratios (server on core $server_core, Redis on core $redis_core; medians of $rounds rounds)"
echo "read vs Redis top-100 + metadata + rank: $(round_ratios server-read "^read " redis-read-meta) (target >= 2.0)"
echo "read vs Redis pipelined pair without metadata: $(round_ratios server-read "^read " redis-read-pair) (target >= 1.0)"
echo "report vs Redis ZADD + HSET with AOF: $(round_ratios server-report "^report " redis-report) (target >= 0.5)"
echo "report p99 at 10,000/s: $(p99 "$work/server-report-10k.txt" "^report ") ms (target < 10), $(rate "$work/server-report-10k.txt" "^report ")/s reached"
echo "report held at full rate for $full_rate s vs Redis ZADD + HSET with AOF (its median): $(ratio "$(rate "$work/server-report-held.txt" "^report ")" "$(redis_report_median redis)")x"
echo "== per core of processor time (the same ratios, independent of how busy the machine was)"
echo "read vs Redis top-100 + metadata + rank: $(round_ratios server-read cpu redis-read-meta)"
echo "read vs Redis pipelined pair without metadata: $(round_ratios server-read cpu redis-read-pair)"
echo "report vs Redis ZADD + HSET with AOF: $(round_ratios server-report cpu redis-report)"
echo "report held at full rate for $full_rate s vs Redis ZADD + HSET with AOF (its median): $(ratio "$(cat "$work/server-report-held.cpu")" "$(redis_report_median cpu)")x"
echo "memory a row: server $(grep -oE '[0-9]+ bytes' "$work/server-memory.txt"), Redis $(grep -oE '[0-9]+ bytes' "$work/redis-seed.txt")"
