#!/usr/bin/env bash
# The real nutrobix idle in its main loop for 10 s in a window under a private Xvfb (CPU used,
# goal below 1 % of one core), then the time from Alt+F1 to the presented pull-down.
set -u
build=$(cd "$1" && pwd)
share=$(cd "$(dirname "$0")/../share" && pwd)
tmp=$(mktemp -d)
prog_pid=
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
cleanup() {
  [ -n "$prog_pid" ] && kill -KILL "$prog_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$tmp/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

mkdir "$tmp/run"
cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT "$share"/VITAINFO.DAT "$tmp/run/"
(cd "$tmp/run" && exec "$build/bin/nutrobix" >/dev/null 2>&1 </dev/null) &
prog_pid=$!
timeout 10 xdotool search --sync --name '^Nutrobix$' >/dev/null || { echo "no window"; exit 1; }
sleep 2  # past the chime
ticks() { awk '{print $14 + $15}' "/proc/$prog_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" \
  'BEGIN { printf "nutrobix idle in its main loop: %.2f %% of one core over 10 s\n", 100 * t / hz / 10 }'
kill -TERM "$prog_pid"
wait "$prog_pid" 2>/dev/null
prog_pid=

(cd "$tmp/run" && timeout 60 "$build/bin/mainloop_pulldown_latency")
