#!/usr/bin/env bash
# nutrobix with the shipped data under a private Xvfb, worked from the keyboard with xdotool:
# Alt+F1 opens "Programm", Down moves to "Programm beenden", Enter ends the program with exit
# code 0.
set -u
bin=$1
share=$2
tmp=$(mktemp -d)
xvfb_pid=
prog_pid=
cleanup() {
  [ -n "$prog_pid" ] && kill -KILL "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$tmp/out" 2>/dev/null; exit 1; }

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$tmp/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

mkdir "$tmp/run"
cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT "$share"/VITAINFO.DAT "$tmp/run/"
(cd "$tmp/run" && exec "$bin" >"$tmp/out" 2>&1 </dev/null) &
prog_pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Nutrobix$' | head -1)
[ -n "$wid" ] || fail "no window opened"
read -r width height < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/WIDTH|HEIGHT/ {printf "%s ", $2}')
# The pointer rests in the bottom right corner, away from the bar and every pull-down.
timeout 10 xdotool mousemove --window "$wid" $((width - 3)) $((height - 3)) windowfocus --sync "$wid" ||
  fail "xdotool focus"
sleep 1  # the start chime
timeout 10 xdotool key --delay 80 alt+F1 || fail "xdotool alt+F1"
for _ in $(seq 15); do timeout 10 xdotool key --delay 40 Down || fail "xdotool Down"; done
timeout 10 xdotool key Return || fail "xdotool Return"

for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "still running after Programm beenden"
wait "$prog_pid"
rc=$?
prog_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
[ "$(cat "$tmp/out")" = "Ich lade Daten nach, bitte warten." ] || fail "unexpected output"
echo ok
