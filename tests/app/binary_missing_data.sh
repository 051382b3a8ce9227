#!/usr/bin/env bash
# A folder that holds some of the data files is the data folder, and nutrobix says what is
# missing there: a start folder with PRONAMEN.DAT and PROWERTE.DAT but no VITAINFO.DAT gets
# the VITAINFO.DAT line and exit code 1 (no other folder is made or used), and a data folder
# holding the user's own PRONAMEN.DAT without PROWERTE.DAT (or ZUSNAMEN.DAT without
# ZUSWERTE.DAT) never gets the shipped values beside it. Where nutrobix chose the folder
# itself, its first line names it. No display is needed: the data files are read first.
#   binary_missing_data.sh NUTROBIX SHARE
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
share=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
loading='Ich lade Daten nach, bitte warten.'

# run DIR: nutrobix (beside its shipped data) in DIR with the HOME $tmp/home; sets rc, out.
run() {
  out=$(cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME \
    -u NUTROBIX_DATA_DIR HOME="$tmp/home" SDL_AUDIODRIVER=dummy timeout 20 "$bin" </dev/null 2>&1)
  rc=$?
}

# The partial start folder.
mkdir -p "$tmp/home" "$tmp/partial"
cp "$share/PRONAMEN.DAT" "$share/PROWERTE.DAT" "$tmp/partial/"
run "$tmp/partial"
[ "$rc" -eq 1 ] || fail "partial folder: exit code $rc"
[ "$out" = "$loading"$'\n''Die Datei VITAINFO.DAT existiert nicht, oder ist defekt!' ] ||
  fail "partial folder: output"$'\n'"$out"
[ -z "$(ls -A "$tmp/home")" ] || fail "partial folder: another folder was made"
[ "$(ls "$tmp/partial")" = $'PRONAMEN.DAT\nPROWERTE.DAT' ] || fail "partial folder: changed"

# The user's own names without their values, in the folder nutrobix chooses itself.
data=$tmp/home/.local/share/nutrobix
mkdir -p "$data" "$tmp/elsewhere"
# A whole names file of the user's: the shipped one with another first name.
{ printf '\005EIGEN'; tail -c +7 "$share/PRONAMEN.DAT"; } >"$data/PRONAMEN.DAT"
cmp -s "$data/PRONAMEN.DAT" "$share/PRONAMEN.DAT" && fail "the user's names are the shipped ones"
run "$tmp/elsewhere"
[ "$rc" -eq 1 ] || fail "half pair: exit code $rc"
[ "$out" = "Datenordner: $data"$'\n'"$loading"$'\n''Die Datei PROWERTE.DAT existiert nicht, oder ist defekt!' ] ||
  fail "half pair: output"$'\n'"$out"
[ ! -e "$data/PROWERTE.DAT" ] || fail "half pair: the shipped values were put beside the user's names"
cmp -s "$data/VITAINFO.DAT" "$share/VITAINFO.DAT" || fail "half pair: VITAINFO.DAT not filled in"

# The same for the additional table: the start goes on (the table is read when it is
# loaded), to the missing display.
cp "$share/PROWERTE.DAT" "$data/"
printf 'mine' >"$data/ZUSNAMEN.DAT"
rm -f "$data/ZUSWERTE.DAT"
run "$tmp/elsewhere"
grep -q 'Grafik' <<<"$out" || fail "additional half pair: not as far as the graphics"$'\n'"$out"
[ ! -e "$data/ZUSWERTE.DAT" ] || fail "additional half pair: ZUSWERTE.DAT was put beside ZUSNAMEN.DAT"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "files written where it was started"
echo ok
