#!/usr/bin/env bash
# The user guide's first meal as a new user meets it, in the real window under Xvfb:
# Nutrobix started in HOME names the data folder it makes on its first line; the breakfast
# typed as the guide says (numbers, a search, the name "Frühstück" typed with its umlauts)
# is saved as FRÜHSTÜC.MEN in that folder with "Datei korrekt abgespeichert."; a second
# "Editiere Menü" is refused until "Edit löschen". Then the guide's command block for the
# doctor's page runs as it stands in HOME and makes the page of that breakfast there.
#   guide_first_meal_xvfb.sh NUTROBIX NUTROTAB GUIDE
set -u
bin=$(realpath "$1")
tab=$(realpath "$2")
guide=$(realpath "$3")
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
data=$HOME/.local/share/nutrobix

start_xvfb
(cd "$HOME" && exec "$bin" >"$tmp/out" 2>"$tmp/err" </dev/null) &
prog_pid=$!
focus_nutrobix
[ "$(head -1 "$tmp/out")" = "Datenordner: $data" ] || fail "the first line does not name $data"

choose Edit "Editiere Menü"
type_line 26
type_line 50
type_line 315
type_line 150
type_line banane
wait_screen "137. BANANEN" 100 || fail "the search for banane lists no 137. BANANEN"
keys space
type_line 137
type_line 120
type_line 0
wait_screen "Wie soll dieses Menü heißen ?" 100 || fail "no question for the menu's name"
type_line "Frühstück"
choose Edit "Edit abspeichern"
wait_file "$data/FRÜHSTÜC.MEN" 100 || fail "no FRÜHSTÜC.MEN in $data: $(ls "$data")"
wait_screen "Datei korrekt abgespeichert." 50 || fail "no message that the report is saved"

# The next meal.
choose Edit "Editiere Menü"
wait_screen "Sie müssen erst das letzte Menü/Produkt löschen!" 50 || fail "no refusal"
choose Edit "Edit löschen"
choose Edit "Editiere Menü"
wait_screen "Bitte geben Sie nun für das 1. Produkt folgendes ein:" 50 ||
  fail "no new menu after Edit löschen"
type_line 0
choose Programm "Programm beenden"
wait_exit 100 "after Programm beenden"
[ "$prog_rc" -eq 0 ] || fail "exit code $prog_rc"

# The guide's block, from the paragraph on the doctor's page, with nutrotab on PATH and an
# xdg-open that notes what it was given.
block=$(awk '/^\*\*Die Seite für die Ärztin/ {on = 1} on && /^```sh/ {inside = 1; next}
             inside && /^```/ {exit} inside' "$guide")
grep -q '^nutrotab report' <<<"$block" || fail "no doctor's page block in the guide"
mkdir "$tmp/path"
ln -s "$tab" "$tmp/path/nutrotab"
printf '#!/bin/sh\necho "$PWD/$1" >"%s"\n' "$tmp/opened" >"$tmp/path/xdg-open"
chmod +x "$tmp/path/xdg-open"
(cd "$HOME" && PATH="$tmp/path:$PATH" sh -e -c "$block") >"$tmp/out" 2>"$tmp/err" ||
  fail "the guide's block failed in HOME:"$'\n'"$block"
page=$(cat "$tmp/opened" 2>/dev/null)
[ -n "$page" ] && [ "$(dirname "$page")" = "$HOME" ] || fail "xdg-open was given \"$page\""
for line in FRÜHSTÜCK HAFERFLOCKEN BANANEN; do
  grep -qF "$line" "$page" || fail "the page lacks $line"
done
echo ok
