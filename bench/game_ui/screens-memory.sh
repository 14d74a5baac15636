#!/bin/bash
# Resident memory of the game after opening every screen of the main scene once (level map, grid,
# gameplay, lucky wheel, leaderboards, champions quiz, store), headless with a fixed seed and clock.
# Usage: bench/game_ui/screens-memory.sh [build/default/bin/brevanta]
set -euo pipefail
binary=${1:-build/default/bin/brevanta}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list=MainScene/Safe/Screens/Levels/List/LevelsList/Scroll/Content
mkfifo "$work/in"
"$binary" --headless --control --seed 1 --clock 1766000000 --loading-time 0.5 --data-dir "$work/data" \
    < "$work/in" > "$work/out" 2> "$work/log" &
game=$!
exec 3> "$work/in"
send() { echo "$1" >&3; }
send "wait Loading/Accept 10"; send "tap Loading/Accept/AcceptButton"; send "wait $list/Level 0 40"; send "advance 1"
send "tap $list/Level 0"; send "advance 1"
send "tap MainScene/Safe/Screens/Celebs/Scroll/Content/Cell 0"; send "advance 1"
send "key back"; send "advance 1"; send "key back"; send "advance 1"
for entry in LuckyWheel Leaderboard Champions; do
    send "tap MainScene/Safe/Screens/Levels/Entries/$entry/Button"; send "advance 1"; send "key back"; send "advance 1"
done
send "tap MainScene/Safe/TopBar/Coins"; send "advance 1"
# The answers so far say every screen opened; then the figure, then quit.
expected=26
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
