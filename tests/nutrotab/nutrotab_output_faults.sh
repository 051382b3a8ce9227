#!/usr/bin/env bash
# Runs the real nutrotab with a standard output that fails: every command into /dev/full (a
# full disk), a backup cut short by a file-size limit, a pipe whose reader left, a closed
# stdout. Each such run ends with exit code 1 and a German message on stderr; a command
# whose output goes to a file (-o) is not troubled by a stdout it never writes to.
# Arguments: the nutrotab binary and the source tree's share/ folder.
set -u
bin=$(realpath "$1")
share=$(realpath "$2")
[ -x "$bin" ] || { echo "no program $1"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
message='nutrotab: Die Ausgabe konnte nicht geschrieben werden'

# The shipped tables, a saved menu, an import file and an empty pair to add to.
"$bin" build "$share/quellen" . >/dev/null || { echo "build failed"; exit 1; }
printf 'haferflocken;50\nvollmilch 3,5;150\n' >liste.txt
"$bin" compute liste.txt -n Frühstück -o FRUEH.MEN || { echo "compute failed"; exit 1; }
"$bin" export PRONAMEN.DAT PROWERTE.DAT basis.csv >/dev/null || { echo "export failed"; exit 1; }
head -n 11 basis.csv >zehn.csv
auszug="$share/quellen/bls4_foods_seda.csv"

# Every command, each call with what it writes to stdout.
calls=(
  "--help"
  "--version"
  "build $share/quellen neu"
  "export PRONAMEN.DAT PROWERTE.DAT"
  "export PRONAMEN.DAT PROWERTE.DAT aus.csv"
  "import zehn.csv ZN ZW"
  "create LN LW"
  "check PRONAMEN.DAT PROWERTE.DAT"
  "bls-search $auszug hafer"
  "bls-add $auszug LN LW C133000"
  "report FRUEH.MEN"
  "report FRUEH.MEN --format csv"
  "report FRUEH.MEN --format html"
  "compute liste.txt"
  "compute liste.txt --format text"
  "compute liste.txt --format csv"
  "day FRUEH.MEN FRUEH.MEN"
  "day FRUEH.MEN --format csv"
  "rank Jod --top 5"
  "suche vollkornbroetchen"
  "zeige apfelsaft"
  "etikett liste.txt"
  "etikett liste.txt --format csv --portion 40"
  "etikett liste.txt --format html"
  "herkunft liste.txt"
  "herkunft FRUEH.MEN --format text"
  "herkunft FRUEH.MEN --format html"
  "referenz dge --geschlecht w"
  "referenz lmiv --format csv"
  "referenz --liste"
  "compute liste.txt --format csv --referenz lmiv"
)
mkdir neu
# A new command needs its row here: every command of the usage text is called above.
for command in $("$bin" --help | sed -n 's/^  nutrotab \([a-z-]*\).*/\1/p'); do
  printf '%s\n' "${calls[@]}" | grep -q "^$command " || fail "no call of the command $command"
done
for call in "${calls[@]}"; do
  # shellcheck disable=SC2086
  "$bin" $call >/dev/full 2>err.txt
  rc=$?
  [ "$rc" -eq 1 ] || fail "nutrotab $call >/dev/full: exit code $rc, expected 1"
  grep -qF "$message: kein Platz mehr auf dem Datenträger." err.txt ||
    fail "nutrotab $call >/dev/full: stderr: $(cat err.txt)"
done

# Output to a file: stdout is never written, so a full one is no failure.
for call in "report FRUEH.MEN --format csv -o a.csv" "compute liste.txt -o B.MEN" \
            "day FRUEH.MEN -o tag.txt" "etikett liste.txt -o e.txt" "herkunft FRUEH.MEN -o h.csv"; do
  # shellcheck disable=SC2086
  "$bin" $call >/dev/full 2>err.txt
  rc=$?
  [ "$rc" -eq 0 ] || fail "nutrotab $call >/dev/full: exit code $rc ($(cat err.txt))"
done
[ -s a.csv ] && [ -s B.MEN ] && [ -s tag.txt ] && [ -s e.txt ] && [ -s h.csv ] ||
  fail "the -o files were not written"

# A backup into a file that a size limit (16 KiB) cuts short: the user hears of it.
(
  ulimit -f 16
  exec "$bin" export PRONAMEN.DAT PROWERTE.DAT >gekappt.csv 2>err.txt
)
rc=$?
[ "$rc" -eq 1 ] || fail "export under a file-size limit: exit code $rc"
grep -qF "$message: die Datei hat die erlaubte Größe erreicht." err.txt ||
  fail "export under a file-size limit: stderr: $(cat err.txt)"
size=$(stat -c %s gekappt.csv)
[ "$size" -lt "$(stat -c %s basis.csv)" ] || fail "the limit did not cut the output ($size)"

# A reader that leaves early, with SIGPIPE ignored as some callers start programs: the write
# fails with EPIPE instead of ending the program.
(
  trap '' PIPE
  "$bin" export PRONAMEN.DAT PROWERTE.DAT 2>err.txt | head -c 100 >/dev/null
  exit "${PIPESTATUS[0]}"
)
rc=$?
[ "$rc" -eq 1 ] || fail "export into a closed pipe: exit code $rc"
grep -qF "$message: der Leser hat die Pipe geschlossen." err.txt ||
  fail "export into a closed pipe: stderr: $(cat err.txt)"

# No stdout at all.
"$bin" check PRONAMEN.DAT PROWERTE.DAT >&- 2>err.txt
rc=$?
[ "$rc" -eq 1 ] || fail "check with stdout closed: exit code $rc"
grep -qF "$message" err.txt || fail "check with stdout closed: stderr: $(cat err.txt)"

# A working stdout is unchanged: exit code 0, nothing on stderr.
"$bin" export PRONAMEN.DAT PROWERTE.DAT >voll.csv 2>err.txt
rc=$?
[ "$rc" -eq 0 ] && [ ! -s err.txt ] || fail "export: exit code $rc, stderr: $(cat err.txt)"
cmp -s voll.csv basis.csv || fail "export to stdout differs from export to a file"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "ok"
