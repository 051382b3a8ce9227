#!/usr/bin/env bash
# The CPU an idle program uses while it waits for input in the SDL window (goal: below 1 %
# of one core), in a private Xvfb.
set -u
build=$1
xvfb_audio=${SDL_AUDIODRIVER:-dummy}
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xvfb.sh"

start_xvfb
timeout 30 "$build/bin/idle_window"
