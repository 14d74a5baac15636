#!/usr/bin/env bash
# Starts a throwaway redis-server on loopback for the ranking tests, keeping
# nothing on disk, and prints the line that points the tests at it:
#   eval "$(scripts/start-redis.sh DIR PORT)"
# Stop it with scripts/stop-redis.sh DIR.
set -euo pipefail
dir=${1:?folder for the pid file and log}
port=${2:-56432}
command -v redis-server >/dev/null || { echo "start-redis: redis-server not installed" >&2; exit 1; }
mkdir -p "$dir"
redis-server --bind 127.0.0.1 --port "$port" --dir "$dir" --save '' --appendonly no \
  --daemonize yes --pidfile "$dir/redis.pid" --logfile "$dir/redis.log" >&2
for _ in $(seq 1 100); do
  redis-cli -h 127.0.0.1 -p "$port" ping 2>/dev/null | grep -q PONG && break
  sleep 0.05
done
redis-cli -h 127.0.0.1 -p "$port" ping 2>/dev/null | grep -q PONG || { cat "$dir/redis.log" >&2; exit 1; }
echo "export BREVANTA_REDIS_URL=redis://127.0.0.1:$port"
