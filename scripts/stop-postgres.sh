#!/usr/bin/env bash
# Stops a cluster started by start-postgres.sh.
set -uo pipefail
dir=${1:?cluster folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
run=()
if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi
[ -f "$dir/data/PG_VERSION" ] && "${run[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1
exit 0
