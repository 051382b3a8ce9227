#!/usr/bin/env bash
# The manual pages, English in dist/man and German in dist/man/de, as man shows them: no
# warnings, every option and command the programs' --help names in both, the CSV header of
# nutrotab whole on one line, and at widths from 60 to 100 columns no line broken with a
# hyphen inside a program name, a word in capitals (a data file, a placeholder, a signal),
# an option or a path.
#   man_pages_test.sh SOURCE_DIR NUTROBIX BLATTLUX NUTROTAB
set -u
src=$1
declare -A bin=([nutrobix]=$2 [blattlux]=$3 [nutrotab]=$4)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
show() { LC_ALL=C.UTF-8 MANWIDTH=$2 man --warnings -l "$1" 2>&1; }

for page in nutrobix blattlux nutrotab; do
  # (A help that points to another program's option, "(nutrotab referenz --liste)", does
  # not make it this program's.)
  help=$("${bin[$page]}" --help | sed 's/(nutrotab [^)]*)//g')
  # Options as --help writes them (--data-dir, -o, --), and nutrotab's commands.
  words=$(grep -oE '(^|[ [])--?[a-z][a-z-]*|(^| )--( |$)' <<<"$help" | tr -d ' [' | sort -u)
  if [ "$page" = nutrotab ]; then
    words+=$'\n'$(awk '$1 == "nutrotab" && $2 !~ /^-/ {print $2}' <<<"$help")
  fi
  for file in "$src/dist/man/$page.1" "$src/dist/man/de/$page.1"; do
    text=$(show "$file" 80)
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$file: $warnings"
    while read -r w; do
      [ -n "$w" ] || continue
      grep -qE -- "(^|[^a-z-])$w([^a-z-]|$)" <<<"$text" || fail "$file does not name $w (from $page --help)"
    done <<<"$words"
    for width in 60 66 72 80 88 100; do
      bad=$(show "$file" "$width" | grep -E '(nutro|blatt|[A-Z]{3,}|(^|[ [(])--?[a-z-]*|/[a-z._/-]*)‐$')
      [ -z "$bad" ] || fail "$file at $width columns breaks a name: $bad"
    done
  done
done
for file in "$src/dist/man/nutrotab.1" "$src/dist/man/de/nutrotab.1"; do
  show "$file" 80 | grep -qF 'Nr;Name;Portionsgröße in g;Kilojoule in kJ;' ||
    fail "$file does not show the CSV header whole"
done
[ "$failed" -eq 0 ] && echo ok
exit "$failed"
