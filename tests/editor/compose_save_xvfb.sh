#!/usr/bin/env bash
# nutrobix with the shipped data under a private Xvfb, worked from the keyboard with xdotool:
# "Editiere Menü" composes a menu of two foods named XVFBMENU, "Edit abspeichern" saves it,
# "Programm beenden" ends the program; the report file must then be in the directory.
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
fail() { echo "FAIL: $*"; cat "$tmp/out" 2>/dev/null; ls -l "$tmp/run" 2>/dev/null; exit 1; }
# A chosen command drops the keys still pending, so each menu choice gets time to be read.
keys() { timeout 20 xdotool key --delay 100 "$@" || fail "xdotool key $*"; sleep 0.4; }
typed() { timeout 20 xdotool type --delay 80 "$1" || fail "xdotool type $1"; keys Return; }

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

keys alt+F2 Down Return  # "  Edit", item 2 "Editiere Menü"
typed 1
typed 150
typed 2
typed 250
typed 0
sleep 1  # the pause after "Menüeingabe ok."
typed xvfbmenu
# "Edit abspeichern" (item 7) is the fourth selectable item below the first: the separators
# are skipped.
keys alt+F2 Down Down Down Down Return

for _ in $(seq 100); do [ -s "$tmp/run/XVFBMENU.MEN" ] && break; sleep 0.1; done
[ -s "$tmp/run/XVFBMENU.MEN" ] || fail "no XVFBMENU.MEN"

# "Programm beenden", the last item: Down past the end stays on it.
keys alt+F1 $(printf 'Down %.0s' $(seq 15)) Return
for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "still running after Programm beenden"
wait "$prog_pid"
rc=$?
prog_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"

report=$tmp/run/XVFBMENU.MEN
[ "$(head -c 31 "$report")" = "Das Men$(printf '\x81')/Produkt hei$(printf '\xe1')t XVFBMENU" ] ||
  fail "first line: $(head -1 "$report")"
[ "$(grep -c $'\r$' "$report")" -eq 40 ] || fail "not 40 lines with CR LF"
[ "$(sed -n 4p "$report" | head -c 9)" = "  150 g  " ] || fail "first ingredient: $(sed -n 4p "$report")"
[ "$(sed -n 5p "$report" | head -c 9)" = "  250 g  " ] || fail "second ingredient: $(sed -n 5p "$report")"
echo ok
