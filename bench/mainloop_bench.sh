#!/usr/bin/env bash
# The real nutrobix idle in its main loop for 10 s in a window under a private Xvfb (CPU used,
# goal below 1 % of one core), then the time from Alt+F1 to the presented pull-down.
set -u
build=$(cd "$1" && pwd)
share=$(cd "$(dirname "$0")/../share" && pwd)
xvfb_audio=${SDL_AUDIODRIVER:-dummy}
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xvfb.sh"

start_nutrobix "$build/bin/nutrobix" "$share"
nutrobix_window
sleep 2  # past the chime
ticks() { awk '{print $14 + $15}' "/proc/$prog_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" \
  'BEGIN { printf "nutrobix idle in its main loop: %.2f %% of one core over 10 s\n", 100 * t / hz / 10 }'
kill -TERM "$prog_pid"
wait_exit 50 "after SIGTERM"

(cd "$tmp/run" && timeout 60 "$build/bin/mainloop_pulldown_latency")
