#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster on loopback for the storage tests and
# prints the line that points the tests at it:
#   eval "$(scripts/start-postgres.sh DIR PORT)"
# Stop it with scripts/stop-postgres.sh DIR.
set -euo pipefail
dir=${1:?cluster folder}
port=${2:-55432}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "start-postgres: PostgreSQL server not installed" >&2; exit 1; }

# PostgreSQL refuses to run as root; run it as the postgres user then.
run=()
if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi

mkdir -p "$dir"
[ "$(id -u)" -eq 0 ] && chown postgres "$dir"
if [ ! -f "$dir/data/PG_VERSION" ]; then
  "${run[@]}" "$bin/initdb" -D "$dir/data" -U brevanta --auth=trust -E UTF8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
fi
if ! "${run[@]}" "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
  "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=on -c max_connections=200" start >&2 \
    || { cat "$dir/server.log" >&2; exit 1; }
fi
"${run[@]}" "$bin/psql" -h 127.0.0.1 -p "$port" -U brevanta -d postgres -tAc \
  "SELECT 1 FROM pg_database WHERE datname = 'brevanta'" | grep -q 1 \
  || "${run[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U brevanta brevanta
echo "export BREVANTA_PG_URL=postgresql://brevanta@127.0.0.1:$port/brevanta"
