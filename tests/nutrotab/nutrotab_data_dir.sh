#!/usr/bin/env bash
# nutrotab finds its data as Nutrobix does, from any folder: in the folder Nutrobix seeded in
# a HOME of its own, in the folder of --data-dir and of NUTROBIX_DATA_DIR, and in the start
# folder when that holds a data file. Reports, lists and --table are looked for in the
# current folder first, then in the data folder; what it writes lands in the current folder.
# It never makes or fills in a data folder: in a fresh HOME it reads the shipped foods.
#   nutrotab_data_dir.sh NUTROTAB NUTROBIX SHARE
set -u
tab=$(realpath "$1")
nutrobix=$(realpath "$2")
share=$(realpath "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run_in DIR HOME [VAR=VALUE...] -- ARGS...: nutrotab in DIR; sets rc, and out and err.
run_in() {
  local dir=$1 home=$2
  shift 2
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  (cd "$dir" && env -u XDG_DATA_HOME -u NUTROBIX_DATA_DIR HOME="$home" "${vars[@]}" \
    "$tab" "$@" >"$tmp/out" 2>"$tmp/err")
  rc=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
}
# expect WHAT TEXT: the last run ended with 0 and its stdout holds TEXT.
expect() {
  [ "$rc" -eq 0 ] || { fail "$1: exit code $rc: $err"; return; }
  grep -qF -- "$2" <<<"$out" || fail "$1: no \"$2\" in"$'\n'"$out"
}

# The folder Nutrobix seeds in its first start (it goes on to the missing display).
home=$tmp/home
data=$home/.local/share/nutrobix
mkdir -p "$home" "$tmp/elsewhere"
(cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME \
  -u NUTROBIX_DATA_DIR HOME="$home" SDL_AUDIODRIVER=dummy timeout 20 "$nutrobix" \
  >/dev/null 2>&1 </dev/null)
[ -f "$data/PRONAMEN.DAT" ] || { echo "FAIL: Nutrobix seeded no $data"; exit 1; }
# The first meal of the guide, saved in the data folder as the window saves it.
printf 'haferflocken;50\nvollmilch 3,5;150\nbananen;120\n' >"$tmp/fruehstueck.txt"
"$tab" compute "$tmp/fruehstueck.txt" -n Frühstück --data-dir "$data" -o "$data/FRÜHSTÜC.MEN" ||
  { echo "FAIL: compute into the data folder"; exit 1; }
# An additional table of the user's, in the data folder.
(cd "$data" && "$tab" create ZUSNAMEN.E#1 ZUSWERTE.E#1 >/dev/null &&
  "$tab" bls-add "$share/quellen/bls4_foods_seda.csv" ZUSNAMEN.E#1 ZUSWERTE.E#1 C133000 \
    >/dev/null) || { echo "FAIL: the additional table"; exit 1; }
listing=$(ls -lA --time-style=full-iso "$data")

# From another folder, with the seeded folder: the ranking, the guide's doctor's page, a
# table of the data folder, exact names.
work=$tmp/elsewhere
run_in "$work" "$home" -- rank Jod --top 3
expect "rank from another folder" "Die 3 Lebensmittel mit dem meisten Jod je 100 g"
run_in "$work" "$home" -- report FRÜHSTÜC.MEN --format html -o fruehstueck.html
[ "$rc" -eq 0 ] || fail "doctor's page: exit code $rc: $err"
grep -q 'FRÜHSTÜCK' "$work/fruehstueck.html" 2>/dev/null || fail "doctor's page: not in the current folder"
run_in "$work" "$home" -- zeige 646 --table ZUSNAMEN.E#1 ZUSWERTE.E#1
expect "--table of the data folder" "Nr. 646: "
printf 'apfelsaft;100\nvollkornbrot;50\ntomaten;80\n' >"$work/exakt.txt"
run_in "$work" "$home" -- compute exakt.txt --format text
expect "exact name apfelsaft" "  100 g  APFELSAFT"
expect "exact name vollkornbrot" "   50 g  VOLLKORNBROT"
expect "exact name tomaten" "   80 g  TOMATEN"
run_in "$work" "$home" -- report FEHLT.MEN
[ "$rc" -eq 1 ] && grep -qF "(weder hier noch im Datenordner $data)" <<<"$err" ||
  fail "a missing report: exit code $rc, $err"

# The README's doctor's page from a list in the current folder: written there, and a report
# of the current folder (under another case) comes before the data folder's.
cp "$tmp/fruehstueck.txt" "$work/"
sed -i 's/bananen;120/bananen;200/' "$work/fruehstueck.txt"
run_in "$work" "$home" -- compute fruehstueck.txt -n Frühstück -o frühstüc.men
[ "$rc" -eq 0 ] && [ -f "$work/frühstüc.men" ] || fail "compute into the current folder: $rc $err"
run_in "$work" "$home" -- report FRÜHSTÜC.MEN
expect "the current folder's report first" "  200 g  BANANEN"
[ "$(ls -lA --time-style=full-iso "$data")" = "$listing" ] || fail "the data folder changed"

# --data-dir and NUTROBIX_DATA_DIR, in a HOME without a data folder.
fresh=$tmp/fresh
mkdir -p "$fresh" "$tmp/other"
run_in "$tmp/other" "$fresh" -- report FRÜHSTÜC.MEN --data-dir "$data"
expect "--data-dir" "  120 g  BANANEN"
run_in "$tmp/other" "$fresh" NUTROBIX_DATA_DIR="$data" -- zeige 646 --table ZUSNAMEN.E#1 ZUSWERTE.E#1
expect "NUTROBIX_DATA_DIR" "Nr. 646: "
run_in "$tmp/other" "$fresh" NUTROBIX_DATA_DIR="$data" -- day FRÜHSTÜC.MEN --per-day 2
expect "day with NUTROBIX_DATA_DIR" "FRÜHSTÜC.MEN: FRÜHSTÜCK (3 Zutaten)"
run_in "$tmp/other" "$fresh" NUTROBIX_DATA_DIR="$data" -- herkunft FRÜHSTÜC.MEN --format text
expect "herkunft with NUTROBIX_DATA_DIR" "Herkunft der Werte: FRÜHSTÜCK"
run_in "$tmp/other" "$fresh" NUTROBIX_DATA_DIR="$data" -- report FRÜHSTÜC.MEN --data-dir "$tmp/other"
[ "$rc" -eq 1 ] || fail "--data-dir before NUTROBIX_DATA_DIR: exit code $rc"
run_in "$tmp/other" "$fresh" -- rank Jod --data-dir "$tmp/fehlt"
[ "$rc" -eq 1 ] && [ "$err" = "Der Datenordner \"$tmp/fehlt\" existiert nicht." ] ||
  fail "a missing --data-dir: exit code $rc, $err"
[ ! -e "$tmp/fehlt" ] || fail "a missing --data-dir was made"

# A fresh HOME: the shipped foods, and nothing made.
run_in "$tmp/other" "$fresh" -- rank Jod --top 1
expect "rank in a fresh HOME" "Das Lebensmittel mit dem meisten Jod je 100 g"
run_in "$tmp/other" "$fresh" -- suche apfelsaft
expect "suche in a fresh HOME" "162;APFELSAFT"
[ -z "$(ls -A "$fresh")" ] || fail "a data folder was made in a fresh HOME"
[ -z "$(ls -A "$tmp/other")" ] || fail "files written in the current folder"

# A start folder with a data file is the data folder, before the seeded one.
mkdir -p "$tmp/own"
{ printf '\005EIGEN'; tail -c +7 "$share/PRONAMEN.DAT"; } >"$tmp/own/PRONAMEN.DAT"
cp "$share/PROWERTE.DAT" "$tmp/own/"
run_in "$tmp/own" "$home" -- zeige 1
expect "the start folder's own names" "Nr. 1: EIGEN"
# The user's own names without their values: said, never read beside the shipped ones.
rm "$tmp/own/PROWERTE.DAT"
run_in "$tmp/own" "$home" -- zeige 1
[ "$rc" -eq 1 ] && grep -qx 'Die Datei PROWERTE.DAT existiert nicht, oder ist defekt!' <<<"$err" ||
  fail "half a pair in the start folder: exit code $rc, $err"
mv "$tmp/own/PRONAMEN.DAT" "$tmp/own/pronamen.dat"
mkdir -p "$tmp/half/.local/share"
mv "$tmp/own" "$tmp/half/.local/share/nutrobix"
run_in "$work" "$tmp/half" -- zeige 1
[ "$rc" -eq 1 ] && [ "$err" = $'Die Datei PROWERTE.DAT existiert nicht, oder ist defekt!\nDatenordner: '"$tmp/half/.local/share/nutrobix" ] ||
  fail "half a pair in the seeded folder: exit code $rc, $err"

[ "$failures" -eq 0 ] || exit 1
echo ok
