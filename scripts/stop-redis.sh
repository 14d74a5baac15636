#!/usr/bin/env bash
# Stops the redis-server that scripts/start-redis.sh started in DIR.
set -euo pipefail
dir=${1:?folder given to start-redis.sh}
[ -f "$dir/redis.pid" ] || exit 0
pid=$(cat "$dir/redis.pid")
kill "$pid" 2>/dev/null || true
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.05; done
