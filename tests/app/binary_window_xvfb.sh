#!/usr/bin/env bash
# nutrobix with valid data files under a private Xvfb: after the loading line it opens its
# window; SIGTERM (as a closed window does) ends it in order with exit code 0.
set -u
bin=$1
share=$2
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

start_nutrobix "$bin" "$share"
nutrobix_window
kill -TERM "$prog_pid"
wait_exit 50 "after SIGTERM"
[ "$prog_rc" -eq 0 ] || fail "exit code $prog_rc"
[ "$(cat "$tmp/out")" = "Ich lade Daten nach, bitte warten." ] || fail "unexpected output"
echo ok
