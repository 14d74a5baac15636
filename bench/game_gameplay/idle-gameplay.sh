#!/usr/bin/env bash
# Idle CPU of the real program in a window (Xvfb) with the gameplay screen open and its heart timer
# counting down: the time its threads spent on a CPU over 10 s, in all and by kind of thread.
# A first headless run opens the first question and saves; the save is given three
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
  # Nanoseconds on a CPU per thread (clock ticks would count in steps of 0.1 % over 10 s), with the
  # thread's name, so the share of drawing, mixing and the game's own thread shows.
  threads() { for task in /proc/"$pid"/task/*; do
      printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ < "$task/comm")" "$(cut -d' ' -f1 "$task/schedstat")"
    done 2>/dev/null; }
  threads > "$out/before"; sleep 10; threads > "$out/after"
  awk 'NR == FNR { before[$1] = $3; next }
       $1 in before { ms = ($3 - before[$1]) / 1e6; name = $2; sub(/[-0-9]+$/, "", name); part[name] += ms; total += ms }
       END { printf "idle CPU, gameplay open, heart timer counting: %.2f %% of one core\n", total / 100
             for (name in part) if (part[name] >= 0.05) printf "  %s threads: %.1f ms in 10 s\n", name, part[name] }' \
    "$out/before" "$out/after"
fi
wait "$feeder" "$wrapper" || true
grep -o '"text":"[0-9:]*"' "$out/answers" | head -n 1 | sed 's/^/timer shown: /'
