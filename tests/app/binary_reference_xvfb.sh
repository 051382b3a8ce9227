#!/usr/bin/env bash
# nutrobix --referenz under a private Xvfb: the window's title names the profile, a menu
# composed from the keyboard and saved with "Edit abspeichern" is byte for byte the file
# `nutrotab compute --referenz` writes for the same foods. Before that, without a display: a
# profile file with a wrong line ends the start with exit code 1 naming the line, and a
# wrong profile option is a wrong call (exit code 2).
#   binary_reference_xvfb.sh NUTROBIX NUTROTAB SHARE
set -u
bin=$1
tool=$2
share=$3
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
on_fail() { ls -l "$tmp/run" 2>/dev/null; }

copy_shipped_data "$share"

# run_text ARGS...: nutrobix in $tmp/run without any display; sets rc, $tmp/out, $tmp/err.
run_text() {
  (cd "$tmp/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    SDL_AUDIODRIVER=dummy timeout 20 "$bin" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null)
  rc=$?
}
printf 'Jod;200;µg;Zufuhr\nEisen;viel;mg;Zufuhr\n' >"$tmp/run/kaputt.csv"
run_text --referenz kaputt.csv
[ "$rc" -eq 1 ] || fail "bad profile file: exit code $rc"
grep -q '^Zeile 2: die Menge „viel“' "$tmp/err" || fail "bad profile file: no line names it"
[ ! -s "$tmp/out" ] || fail "bad profile file: the program started"
run_text --referenz dge
[ "$rc" -eq 2 ] || fail "dge without --geschlecht: exit code $rc"
grep -q 'braucht --geschlecht w oder m' "$tmp/err" || fail "dge without --geschlecht: message"

start_xvfb
(cd "$tmp/run" && exec "$bin" --referenz lmiv >"$tmp/out" 2>&1 </dev/null) &
prog_pid=$!
window_name='^Nutrobix .* Referenzwerte: LMIV'  # xdotool's patterns are byte-wise
focus_nutrobix
title=$(xdotool getwindowname "$wid")
[ "$title" = "Nutrobix – Referenzwerte: LMIV, Referenzmengen für Erwachsene" ] ||
  fail "window title: $title"

compose_xvfbmenu
# The reminder below the name box holds the profile too.
screen | tail -1 | grep -qF "LMIV-Referenzmengen" || fail "no reminder of the profile"
choose Programm "Programm beenden"
wait_exit 100 "after Programm beenden"
[ "$prog_rc" -eq 0 ] || fail "exit code $prog_rc"

printf '1;150\n2;250\n' >"$tmp/run/liste.txt"
(cd "$tmp/run" && "$tool" compute liste.txt -n xvfbmenu --referenz lmiv -o COMPUTED.MEN) ||
  fail "nutrotab compute"
cmp "$tmp/run/XVFBMENU.MEN" "$tmp/run/COMPUTED.MEN" || fail "the window saved other bytes"
grep -q "$(printf 'Natrium        \xf32400 mg')" "$tmp/run/XVFBMENU.MEN" ||
  fail "sodium is not a maximum of 2400 mg"
echo ok
