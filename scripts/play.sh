#!/usr/bin/env bash
# `make play`: installs what is missing, builds, starts a local studio server
# on an embedded SQLite file, and opens the game against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

bin=build/default/bin
play_dir=${BREVANTA_PLAY_DIR:-$HOME/.local/share/brevanta-play}
mkdir -p "$play_dir"
server_pid=""
if [ -x "$bin/brevanta-server" ]; then
  "$bin/brevanta-server" --listen 127.0.0.1:8640 --db "sqlite:$play_dir/server.db" \
    --images build/default/content/Images >"$play_dir/server.log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
fi
if [ -x "$bin/brevanta" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/brevanta" "$@"
else
  echo "play: no display; running the gallery headless and saving a screenshot" >&2
  printf 'advance 1\nscreenshot %s\nquit\n' "$play_dir/screenshot.png" \
    | "$bin/brevanta" --headless --control "$@"
  echo "play: screenshot in $play_dir/screenshot.png" >&2
fi
