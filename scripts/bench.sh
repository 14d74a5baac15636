#!/usr/bin/env bash
# `make bench`: every benchmark program, a load run of the studio server, then whole-program
# figures of the game: time to the first frame (headless and in a window under Xvfb) and the CPU
# share of an idle window.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BREVANTA_BIN:-build/default/bin}
out=$(mktemp -d /tmp/brevanta-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

for program in "$bin"/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" 2>/dev/null
done

echo "== studio server: 100,000 players on SQLite, 10 s (bench/server/run-load.sh for the larger runs)"
BREVANTA_BIN="$bin" bash bench/server/run-load.sh --db sqlite --players 100000 --seconds 10
echo "== studio server: 10,000 idle keep-alive connections, 500 clients sending a head byte a second"
BREVANTA_BIN="$bin" bash bench/server/run-connections.sh --idle 10000 --slow 500 --seconds 10

first_frame() {  # prints the milliseconds the program logged for its first frame
  grep -o 'first frame drawn [0-9]* ms' "$1" | grep -o '[0-9]*' | head -n 1
}

echo "== first frame"
for i in 1 2 3 4 5; do
  "$bin/brevanta" --headless --gallery --data-dir "$out/data" --screenshot "$out/first.png" 2>"$out/headless.log"
  echo "headless run $i: $(first_frame "$out/headless.log") ms"
done
echo "== process start to the main scene (headless, loadingTime 0, returning player, server down)"
closed=http://127.0.0.1:9/
printf 'wait Loading/Accept 10\ntap Loading/Accept/AcceptButton/Button\nwait MainScene 20\nquit\n' \
  | BREVANTA_PROBE_URL=$closed "$bin/brevanta" --headless --control --data-dir "$out/returning" --server $closed >/dev/null 2>&1
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  printf 'wait MainScene 20\nquit\n' \
    | BREVANTA_PROBE_URL=$closed "$bin/brevanta" --headless --control --loading-time 0 --data-dir "$out/returning" \
      --server $closed 2>/dev/null \
    | { read -r answer; end=$(date +%s%N); echo "run $i: $(( (end - start) / 1000000 )) ms ($answer)"; cat >/dev/null; }
done

if command -v xvfb-run >/dev/null; then
  for i in 1 2 3; do
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$bin/brevanta" --gallery --data-dir "$out/data" --run-seconds 0.5 2>"$out/window.log"
    echo "window run $i (Xvfb): $(first_frame "$out/window.log") ms"
  done

  echo "== idle window (Xvfb, nothing moving, 10 s)"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bin/brevanta" --gallery --data-dir "$out/data" --run-seconds 14 2>/dev/null &
  wrapper=$!
  sleep 3
  pid=$(pgrep -n -f "$bin/brevanta --gallery --data-dir $out/data" || true)
  if [ -n "$pid" ]; then
    ticks=$(getconf CLK_TCK)
    cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
    before=$(cpu); sleep 10; after=$(cpu)
    awk -v a="$after" -v b="$before" -v t="$ticks" 'BEGIN { printf "idle CPU: %.2f %% of one core\n", (a - b) / t / 10 * 100 }'
  fi
  wait "$wrapper" || true
fi
