#!/usr/bin/env bash
# nutrobix with valid data files under a private Xvfb: after the loading line it opens its
# window; SIGTERM (as a closed window does) ends it in order with exit code 0.
set -u
bin=$1
share=$2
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
timeout 10 xdotool search --sync --name '^Nutrobix$' >/dev/null || fail "no window opened"
kill -TERM "$prog_pid"
for _ in $(seq 50); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
wait "$prog_pid"
rc=$?
prog_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
[ "$(cat "$tmp/out")" = "Ich lade Daten nach, bitte warten." ] || fail "unexpected output"
echo ok
