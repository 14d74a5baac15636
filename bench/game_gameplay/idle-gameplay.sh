#!/usr/bin/env bash
# Idle CPU of the real program in a window (Xvfb) with the gameplay screen open and its heart timer
# counting down, measured like scripts/bench.sh measures the idle gallery: the process's CPU ticks
# over 10 s. A first headless run opens the first question and saves; the save is given three
# hearts; the second run, in a window, opens the question again and stays on it. The studio server
# is a closed loopback port and the connectivity probe a loopback answer, so the hearts count by the
# device clock.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${BREVANTA_BIN:-build/default/bin}/brevanta
out=$(mktemp -d /tmp/brevanta-idle-gameplay.XXXXXX)
probe_port=${PROBE_PORT:-18765}
python3 - "$probe_port" <<'PY' &
import http.server, socketserver, sys
class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(204)
        self.end_headers()
    def log_message(self, *args):
        pass
socketserver.TCPServer.allow_reuse_address = True
socketserver.TCPServer(("127.0.0.1", int(sys.argv[1])), Answer).serve_forever()
PY
probe=$!
trap 'kill "$probe" 2>/dev/null || true; rm -rf "$out"' EXIT
sleep 0.5
args=(--seed 5 --loading-time 0.5 --server http://127.0.0.1:9/ --data-dir "$out/data")
export BREVANTA_PROBE_URL="http://127.0.0.1:$probe_port/healthz"
open_question() {
  [ "$1" = first ] && printf 'wait Loading/Accept 10\ntap Loading/Accept/AcceptButton\n'
  printf '%s\n' "wait MainScene/Safe/Screens/Levels 40" "advance 1" \
    "tap MainScene/Safe/Screens/Levels/List/LevelsList/Scroll/Content/Level 0" "advance 1" \
    "tap MainScene/Safe/Screens/Celebs/Scroll/Content/Cell 0" "wait MainScene/Safe/Screens/Gameplay/Keyboard 5" "advance 2"
}
{ open_question first; echo quit; } | "$bin" --headless --control "${args[@]}" >/dev/null 2>&1
python3 - "$out/data/SaveFiles/game_data.json" <<'PY'
import json, sys
path = sys.argv[1]
profile = json.load(open(path))
levels = json.loads(profile["level_data_base"])
question = levels[0]["levelProgresses"][0]["levels"][0]
question.update(lifeNum=3, timeNextLifeLocal=0, timeNextLifeURL=0)
profile["level_data_base"] = json.dumps(levels)
json.dump(profile, open(path, "w"))
PY
mkfifo "$out/commands"
( open_question again; echo "tree MainScene/Safe/Screens/Gameplay/Hearts/TimerArea/Timer"; sleep 30; echo quit ) > "$out/commands" &
feeder=$!
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --control "${args[@]}" \
  < "$out/commands" > "$out/answers" 2>/dev/null &
wrapper=$!
sleep 12
pid=$(pgrep -n -f "$bin --control ${args[*]}" || true)
if [ -n "$pid" ]; then
  ticks=$(getconf CLK_TCK)
  cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  before=$(cpu); sleep 10; after=$(cpu)
  awk -v a="$after" -v b="$before" -v t="$ticks" \
    'BEGIN { printf "idle CPU, gameplay open, heart timer counting: %.2f %% of one core\n", (a - b) / t / 10 * 100 }'
fi
wait "$feeder" "$wrapper" || true
grep -o '"text":"[0-9:]*"' "$out/answers" | head -n 1 | sed 's/^/timer shown: /'
