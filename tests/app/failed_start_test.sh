#!/usr/bin/env bash
# Every failed start of nutrobix ends with exit code 1 after its lines: a missing data file
# (a copy of the program without shipped data beside it, in an empty $HOME), a damaged one, no display (SDL_VIDEODRIVER and DISPLAY unset: no invisible run), and a
# data directory that cannot be made. Started without a terminal under Xvfb, a failed start
# also shows its lines in a desktop dialogue, which closes with Return.
#   failed_start_test.sh NUTROBIX SHARE
set -u
bin=$1
share=$2
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

loading='Ich lade Daten nach, bitte warten.'
# run_text DIR [ENV...]: nutrobix in DIR without any display; sets rc and $tmp/out.
run_text() {
  local dir=$1
  shift
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$tmp/home" \
    SDL_AUDIODRIVER=dummy "$@" timeout 20 "$bin" >"$tmp/out" 2>"$tmp/err" </dev/null)
  rc=$?
}

# A copy of the program finds no share/nutrobix beside it, so nothing is seeded.
mkdir -p "$tmp/home" "$tmp/bin"
cp "$bin" "$tmp/bin/nutrobix"
bin=$tmp/bin/nutrobix
run_text "$tmp/home"
[ "$rc" -eq 1 ] || fail "missing VITAINFO.DAT: exit code $rc"
[ -d "$tmp/home/.local/share/nutrobix" ] || fail "no data directory made"
[ "$(cat "$tmp/out")" = "$loading"$'\n''Die Datei VITAINFO.DAT existiert nicht, oder ist defekt!' ] ||
  fail "missing VITAINFO.DAT: output"

copy_shipped_data "$share"
head -c 100 "$share/PRONAMEN.DAT" >"$tmp/run/PRONAMEN.DAT"
run_text "$tmp/run"
[ "$rc" -eq 1 ] || fail "damaged PRONAMEN.DAT: exit code $rc"
grep -q 'PRONAMEN.DAT' "$tmp/out" || fail "damaged PRONAMEN.DAT: no line names it"

cp "$share/PRONAMEN.DAT" "$tmp/run/"
run_text "$tmp/run"
[ "$rc" -eq 1 ] || fail "no display: exit code $rc (124: it ran invisibly)"
[ "$(head -1 "$tmp/out")" = "$loading" ] || fail "no display: loading line"
grep -q 'Grafik' "$tmp/out" || fail "no display: no graphics line"
grep -q '^nutrobix: SDL video: ' "$tmp/err" || fail "no display: no reason on stderr"

: >"$tmp/file"
run_text "$tmp/home" NUTROBIX_DATA_DIR="$tmp/file/nutrobix"
[ "$rc" -eq 1 ] || fail "data directory under a file: exit code $rc"
grep -q 'Der Datenordner' "$tmp/err" || fail "data directory under a file: message"

# No terminal, a display: the lines also appear in a dialogue. (HOME is the script's own,
# tests/support/xvfb.sh: a seeded data folder there would start the program normally.)
start_xvfb
rm "$tmp/run/VITAINFO.DAT"
(cd "$tmp/run" && exec "$bin" >"$tmp/out" 2>"$tmp/err" </dev/null) &
prog_pid=$!
# The dialogue's name is a UTF8_STRING, which xdotool's search does not read; xwininfo does.
dialog=
for _ in $(seq 100); do
  dialog=$(xwininfo -root -tree | awk '/"Nutrobix: Start misslungen"/ {print $1; exit}')
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no dialogue"
kill -0 "$prog_pid" 2>/dev/null || fail "ended before the dialogue was closed"
timeout 10 xdotool windowfocus --sync "$dialog" key Return || fail "xdotool key"
wait_exit 50 "after the dialogue"
[ "$prog_rc" -eq 1 ] || fail "dialogue: exit code $prog_rc"
echo ok
