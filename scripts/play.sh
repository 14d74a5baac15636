#!/usr/bin/env bash
# `make play`: installs what is missing, builds, starts a local studio server on an embedded
# SQLite file with the content published to it, and opens the game against it.
set -euo pipefail
cd "$(dirname "$0")/.."
play_dir=${BREVANTA_PLAY_DIR:-$HOME/.local/share/brevanta-play}
mkdir -p "$play_dir"
# The studio token and the country lookup's key of this local server: made once, kept private.
for secret in token country.key; do
  if [ ! -s "$play_dir/$secret" ]; then
    (umask 077; head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$play_dir/$secret")
  fi
done

bash scripts/build.sh -DBREVANTA_COUNTRY_KEY_FILE="$play_dir/country.key"

bin=build/default/bin
content=build/default/content
server=http://127.0.0.1:8640/
"$bin/brevanta-server" --listen 127.0.0.1:8640 --db "sqlite:$play_dir/server.db" --images "$content/Images" \
  --token-file "$play_dir/token" --country-key-file "$play_dir/country.key" --country-default GB \
  >"$play_dir/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -fs "${server}healthz" >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$play_dir/server.log" >&2; exit 1; }
  sleep 0.1
done
"$bin/brevanta-studio" publish content/catalogue --server "$server" --token-file "$play_dir/token" \
  --images "$content/Images" --country-key-file "$play_dir/country.key" --no-write-back >"$play_dir/publish.log" 2>&1 \
  || echo "play: publishing the content failed, see $play_dir/publish.log" >&2
"$bin/brevanta-studio" ads publish content/ads/inventory.json --pictures "$content/Ads" --server "$server" \
  --token-file "$play_dir/token" >>"$play_dir/publish.log" 2>&1 \
  || echo "play: publishing the house ads failed, see $play_dir/publish.log" >&2

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/brevanta" --data-dir "$play_dir/game" "$@"
else
  echo "play: no display; running headless and saving a screenshot" >&2
  printf 'wait Loading 20\nadvance 0.2\ntap Loading/Accept/AcceptButton/Button\nwait MainScene/Safe/Screens/Levels 60\nadvance 1\nscreenshot %s\nquit\n' "$play_dir/screenshot.png" \
    | "$bin/brevanta" --headless --control --data-dir "$play_dir/game" "$@" >/dev/null
  echo "play: screenshot in $play_dir/screenshot.png" >&2
fi
