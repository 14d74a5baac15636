#!/bin/bash
# Resident memory of the game after opening every screen of the main scene once (level map, grid,
# gameplay, lucky wheel, leaderboards, champions quiz, store), headless with a fixed seed and clock,
# against the studio server on loopback (the champions quiz and the leaderboards need it).
# Usage: bench/game_ui/screens-memory.sh [build/default/bin/brevanta]
set -euo pipefail
binary=${1:-build/default/bin/brevanta}
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/images"
"$(dirname "$binary")/brevanta-server" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" --images "$work/images" \
    --port-file "$work/port" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "the studio server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
base="http://127.0.0.1:$(cat "$work/port")/"
export BREVANTA_PROBE_URL="${base}healthz"
list=MainScene/Safe/Screens/Levels/List/LevelsList/Scroll/Content
mkfifo "$work/in"
"$binary" --headless --control --seed 1 --clock 1766000000 --loading-time 0.5 --data-dir "$work/data" --server "$base" \
    < "$work/in" > "$work/out" 2> "$work/log" &
game=$!
exec 3> "$work/in"
send() { echo "$1" >&3; }
send "wait Loading/Accept 10"; send "tap Loading/Accept/AcceptButton"; send "wait $list/Level 0 40"; send "advance 1"
send "tap $list/Level 0"; send "advance 1"
send "tap MainScene/Safe/Screens/Celebs/Scroll/Content/Cell 0"; send "advance 1"
send "key back"; send "advance 1"; send "key back"; send "advance 1"
for entry in LuckyWheel Leaderboard Champions; do
    send "tap MainScene/Safe/Screens/Levels/Entries/$entry/Button"; send "advance 1"
    # A first visit to the leaderboards asks for a name before anything else.
    [ "$entry" = Leaderboard ] && { send "wait MainScene/PopUps/user_name 5"
        send "tap MainScene/PopUps/user_name/Dialog/Body/RandomName"; send "tap MainScene/PopUps/user_name/Dialog/Body/OK"
        send "advance 1"; }
    send "key back"; send "advance 1"
done
send "tap MainScene/Safe/TopBar/Coins"; send "advance 1"
# The answers so far say every screen opened; then the figure, then quit.
expected=30
for _ in $(seq 100); do
    [ "$(grep -c '"ok":true' "$work/out" || true)" -ge "$expected" ] && break
    sleep 0.2
done
if [ "$(grep -c '"ok":true' "$work/out" || true)" -lt "$expected" ]; then
    echo "not every screen opened:" >&2; grep '"ok":false' "$work/out" >&2 || true; kill "$game"; exit 1
fi
grep -E "VmRSS|VmHWM" "/proc/$game/status"
send "quit"; exec 3>&-
wait "$game"
