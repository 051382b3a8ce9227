#!/usr/bin/env bash
# The real SDL window under a private Xvfb: it opens and shows its drawn window; ü and Ü
# typed with xdotool arrive as CP437 129 and 154; a click arrives at the framebuffer pixel
# under the pointer; SIGTERM ends the program in order with exit code 0.
set -u
prog=$1
tmp=$(mktemp -d)
xvfb_pid=
prog_pid=
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- program output:"; cat "$tmp/out" 2>/dev/null
  echo "--- program errors:"; cat "$tmp/err" 2>/dev/null
  exit 1
}
# Waits up to $2 tenths of a second for the pattern $1 in the program's output.
wait_for() {
  for _ in $(seq "$2"); do
    grep -q -- "$1" "$tmp/out" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$tmp/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$prog" >"$tmp/out" 2>"$tmp/err" &
prog_pid=$!
wait_for '^ready 0' 100 || fail "the window did not open"
wid=$(timeout 10 xdotool search --sync --name '^Nutrobix$' | head -1)
[ -n "$wid" ] || fail "no window named Nutrobix"
read -r width height < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/WIDTH|HEIGHT/ {printf "%s ", $2}')
[ "$width" = 640 ] && [ "$height" = 480 ] || fail "window is ${width}x${height}, expected 640x480"

timeout 10 xdotool mousemove --window "$wid" 20 20 windowfocus --sync "$wid" || fail "xdotool focus"
timeout 10 xdotool type --delay 50 'ü' || fail "xdotool type"
wait_for '^key 129' 50 || fail "ü did not arrive as 129"
# A key bound to one letter keysym gives its lower case unshifted (X's rule), so the
# capital is typed with Shift.
timeout 10 xdotool key --delay 50 shift+Udiaeresis || fail "xdotool key"
wait_for '^key 154' 50 || fail "Ü did not arrive as 154"

# Window pixel (100, 96) of the 640 x 480 picture is framebuffer pixel (100, 70) of 640 x 350.
timeout 10 xdotool mousemove --window "$wid" 100 96 click 1 || fail "xdotool click"
wait_for '^click 100 70 1$' 50 || fail "the click did not arrive at (100, 70)"

kill -TERM "$prog_pid"
for _ in $(seq 50); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
wait "$prog_pid"
rc=$?
prog_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc after SIGTERM"
grep -q '^end presented=[1-9]' "$tmp/out" || fail "no orderly end, or nothing was presented"
echo ok
