#!/usr/bin/env bash
# Installs what is missing and builds the optimised preset (build/default). Extra arguments go to
# the configure step, e.g. -DBREVANTA_COUNTRY_KEY_FILE=...
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default "$@" >/dev/null
cmake --build --preset default -j "$(nproc)"
