#!/usr/bin/env bash
# `make test`: installs what is missing, builds, starts the services the tests
# need, and runs every test: the full suite on the optimised build, then the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

jobs=$(nproc)

pg_dir=""
redis_dir=""
cleanup() {
  if [ -n "$pg_dir" ]; then bash scripts/stop-postgres.sh "$pg_dir/cluster"; rm -rf "$pg_dir"; fi
  if [ -n "$redis_dir" ]; then bash scripts/stop-redis.sh "$redis_dir"; rm -rf "$redis_dir"; fi
}
trap cleanup EXIT
if [ -z "${BREVANTA_PG_URL:-}" ]; then
  pg_dir=$(mktemp -d /tmp/brevanta-pg.XXXXXX)
  chmod 755 "$pg_dir"  # the server runs as the postgres user when we are root
  eval "$(bash scripts/start-postgres.sh "$pg_dir/cluster" 55432)"
  export BREVANTA_PG_URL
fi
if [ -z "${BREVANTA_REDIS_URL:-}" ]; then
  redis_dir=$(mktemp -d /tmp/brevanta-redis.XXXXXX)
  eval "$(bash scripts/start-redis.sh "$redis_dir" 56432)"
  export BREVANTA_REDIS_URL
fi

ctest --preset default -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
