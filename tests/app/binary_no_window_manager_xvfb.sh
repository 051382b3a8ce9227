#!/usr/bin/env bash
# nutrobix under a private Xvfb without a window manager. Alt+Enter puts the window on the
# whole screen showing the golden picture at that size, and Alt+Enter again puts it back
# where it was, showing what it showed before (xwd read-backs). A window destroyed from
# outside (xdotool windowclose) ends the program in order with exit code 0, as a closed
# window does.
set -u
bin=$1
share=$2
golden=$3
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

# place: the window's absolute position and size, "X Y W H".
place() {
  xwininfo -id "$wid" | awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
    /Width/ {w = $2} /Height/ {h = $2} END {printf "%d %d %d %d\n", x, y, w, h}'
}

# shows_after_switch PLACE REFERENCE [X Y W H]: waits up to 5 s until the window is at PLACE
# and shows REFERENCE (window_picture, leaving out the rectangle given).
shows_after_switch() {
  local want=$1
  shift
  for _ in $(seq 50); do
    if [ "$(place)" = "$want" ] &&
      xwd -id "$wid" -silent 2>/dev/null | "${NUTROBIX_WINDOW_PICTURE:?}" "$@" >"$tmp/diff"; then
      return 0
    fi
    sleep 0.1
  done
  echo "the window is at $(place), wanted at $want; $(cat "$tmp/diff")"
  return 1
}

# 1440 x 1080: the window opens at twice 640 x 480, and the whole screen is 4:3 without bars.
start_xvfb 1440x1080x24
copy_shipped_data "$share"
start_in_run "$bin"
focus_nutrobix
# The pointer rests inside the window; the picture draws it under the pointer, also once the
# window has moved under it.
timeout 10 xdotool mousemove 1300 1000 || fail "xdotool mousemove"
before=$(place)
[ "$before" = "80 60 1280 960" ] || fail "the window opened at $before"
xwd -id "$wid" -silent >"$tmp/before.xwd" || fail "xwd"
for _ in $(seq 50); do
  sleep 0.1
  xwd -id "$wid" -silent >"$tmp/settled.xwd" || fail "xwd"
  cmp -s "$tmp/before.xwd" "$tmp/settled.xwd" && break
  mv "$tmp/settled.xwd" "$tmp/before.xwd"
done

keys alt+Return
shows_after_switch "0 0 1440 1080" "$golden" 1296 996 32 56 ||
  fail "Alt+Enter: not the golden picture on the whole screen"
keys alt+Return
shows_after_switch "$before" "$tmp/before.xwd" || fail "Alt+Enter again: not the picture as before"

xdotool windowclose "$wid" || fail "xdotool windowclose"
wait_exit 50 "after windowclose"
[ "$prog_rc" -eq 0 ] || fail "exit code $prog_rc after windowclose"
[ "$(cat "$tmp/out")" = "Ich lade Daten nach, bitte warten." ] || fail "unexpected output"
echo ok
