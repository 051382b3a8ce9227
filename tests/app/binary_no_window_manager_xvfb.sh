#!/usr/bin/env bash
# nutrobix under a private Xvfb without a window manager: a window destroyed from outside
# (xdotool windowclose) ends the program in order with exit code 0, as a closed window
# does.
set -u
bin=$1
share=$2
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

start_xvfb 1280x960x24
copy_shipped_data "$share"
start_in_run "$bin"
focus_nutrobix

xdotool windowclose "$wid" || fail "xdotool windowclose"
wait_exit 50 "after windowclose"
[ "$prog_rc" -eq 0 ] || fail "exit code $prog_rc after windowclose"
[ "$(cat "$tmp/out")" = "Ich lade Daten nach, bitte warten." ] || fail "unexpected output"
echo ok
