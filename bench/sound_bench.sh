#!/usr/bin/env bash
# The speaker's cost to the main thread: 20 tones through SDL's ALSA driver on ALSA's null
# device (bench/sound_block.cpp), under a private Xvfb. A shared machine stalls the main
# thread for milliseconds with or without sound, so the longest block is set beside the same
# run's delays without a tone (the median of five rounds' longest blocks of each): the tones
# may add at most 2 ms to it. That the tone calls never wait shows in the main thread's own
# counts inside them: its sleeps (voluntary context switches) and its CPU time; their wall
# time, which holds the machine's stalls too, is shown beside. Prints the rows of the results
# table.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/xvfb.sh
. "$here/../tests/support/xvfb.sh"
# shellcheck source=bench/figures.sh
. "$here/figures.sh"

start_xvfb 1024x768x24
# ALSA reads ~/.asoundrc: the home of our own (tests/support/xvfb.sh) gets a default device
# that takes every sample and plays none.
echo 'pcm.!default { type null }' >"$tmp/home/.asoundrc"
HOME=$tmp/home SDL_AUDIODRIVER=alsa "$build/bin/sound_block" "${BENCH_SOUND_ROUNDS:-5}" \
  >"$tmp/out" 2>"$tmp/err" || fail "sound_block"
grep -q "^tones $((20 * ${BENCH_SOUND_ROUNDS:-5}))\$" "$tmp/out" || fail "not 20 tones a round"
v() { awk -v n="$1" '$1 == n { print $2 }' "$tmp/out"; }
tones=$(v tones_block_ms | median)
silent=$(v silent_block_ms | median)
figure_row "Longest main-thread block in 20 tones on ALSA's null device, median of rounds, beside the same delays without a tone (ms)" \
  "$tones" "$silent" "≤ reference + 2" \
  "$(awk -v a="$tones" -v b="$silent" 'BEGIN { print (a != "nan" && b != "nan" && a <= b + 2) ? "yes" : "NO" }')"
figure_limit "Main thread's sleeps inside the Sound and NoSound calls (voluntary switches)" \
  "$(v call_waits)" "–" 0
figure_limit "Main thread's CPU time in one Sound or NoSound call, at most (ms)" \
  "$(v longest_call_cpu_ms)" "–" 2
figure_row "Longest Sound or NoSound call, wall time with the machine's stalls (ms)" \
  "$(v longest_call_ms)" "–" "–" "–"
