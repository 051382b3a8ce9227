#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: every file in its place, the desktop files
# valid, and the installed nutrobix, started from its desktop entry in an empty $HOME under
# Xvfb, opens its window in a seeded ~/.local/share/nutrobix; a second start keeps the
# user's changed ZUSNAMEN.DAT. The installed nutrotab finds the installed BLS extract.
#   install_test.sh BUILD_DIR
set -u
build=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/support/xvfb.sh
. "$here/../support/xvfb.sh"
# shellcheck source=tests/dist/desktop_start.sh
. "$here/desktop_start.sh"

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install"; }

id=de.nutrobix.Nutrobix
expected=(
  bin/nutrobix bin/blattlux bin/nutrotab
  share/nutrobix/PRONAMEN.DAT share/nutrobix/PROWERTE.DAT share/nutrobix/VITAINFO.DAT
  share/nutrobix/ZUSNAMEN.DAT share/nutrobix/ZUSWERTE.DAT share/nutrobix/QUELLEN.md
  share/nutrobix/quellen/auswahl.csv share/nutrobix/quellen/bls4_foods_seda.csv
  share/nutrobix/quellen/vitainfo.txt
  share/man/man1/nutrobix.1.gz share/man/man1/blattlux.1.gz share/man/man1/nutrotab.1.gz
  share/man/de/man1/nutrobix.1.gz share/man/de/man1/blattlux.1.gz
  share/man/de/man1/nutrotab.1.gz
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/bash-completion/completions/nutrotab
  share/doc/nutrobix/copyright share/doc/nutrobix/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
for f in bin/nutrobix bin/blattlux bin/nutrotab; do
  [ -x "$prefix/$f" ] || fail "not executable: $f"
done
cmp -s "$prefix/share/nutrobix/PROWERTE.DAT" "$here/../../share/PROWERTE.DAT" ||
  fail "PROWERTE.DAT differs from the shipped one"

# The copyright file carries the CC BY 4.0 legal code in full (Debian 12 has no copy in
# common-licenses): its stand-alone License paragraph, unindented, is LICENSE-CC-BY-4.0.txt.
awk '/^License: CC-BY-4.0$/ {on = 1; next} !/^ / {on = 0} on {print}' \
  "$prefix/share/doc/nutrobix/copyright" | sed -e 's/^ //' -e 's/^\.$//' >"$tmp/legal_code"
sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$here/../../LICENSE-CC-BY-4.0.txt" |
  cmp -s - "$tmp/legal_code" || fail "copyright: the CC BY 4.0 legal code is not there in full"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop file"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$tmp/as.log" 2>&1 || { cat "$tmp/as.log"; fail "metainfo"; }
# What AppStream 1.0 asks for on top (a homepage, the <developer> block instead of the
# deprecated <developer_name>): the fields are read here, for the appstreamcli of Debian
# 12 that does not know them, and a newer one must not report them either.
python3 "$here/metainfo_fields.py" "$metainfo" || fail "metainfo fields for AppStream 1.0"
as_version=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
if [ "$(printf '%s\n' 1.0 "$as_version" | sort -V | head -1)" = 1.0 ]; then
  grep -E 'developer-name-tag-deprecated|developer-info-missing|developer-id-missing|url-homepage-missing' \
    "$tmp/as.log" && fail "metainfo against AppStream $as_version"
fi
# The English pages in man1, the German ones under de/; man finds each by its language.
for page in nutrobix blattlux nutrotab; do
  for dir in man1 de/man1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$dir/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $dir/$page: $warnings"
  done
  MANPATH=$prefix/share/man LC_ALL=C.UTF-8 man "$page" 2>/dev/null | grep -q '^NAME$' ||
    fail "man $page does not show the English page"
  MANPATH=$prefix/share/man LC_ALL=C.UTF-8 man -L de "$page" 2>/dev/null | grep -q '^BEZEICHNUNG$' ||
    fail "man -L de $page does not show the German page"
done
# The completion offers the tool's commands, a command's options and the values of an option,
# all read from the tool's help: a value the help lists appears without a change to the script
# (a stand-in nutrotab whose help has one option more shows that).
complete_words() {  # PATH_DIR WORD...: what the completion offers for the last word
  PATH="$1:$PATH" bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _nutrotab
    echo "${COMPREPLY[*]}"' _ "$prefix/share/bash-completion/completions/nutrotab" "${@:2}"
}
mkdir "$tmp/newer"
printf '#!/bin/sh\n"%s" "$@"\n[ "$1" = --help ] && echo "  nutrotab rank NÄHRSTOFF [--einheit g|mg|ug]"\n' \
  "$prefix/bin/nutrotab" >"$tmp/newer/nutrotab"
chmod +x "$tmp/newer/nutrotab"
while IFS='|' read -r dir line expected; do
  read -ra words <<<"$line"
  [[ $line == *" " ]] && words+=("")
  got=$(complete_words "$dir" nutrotab "${words[@]}")
  [ "$got" = "$expected" ] || fail "completion of 'nutrotab $line': '$got', expected '$expected'"
done <<EOF2
$prefix/bin|ex|export
$prefix/bin|e|export etikett
$prefix/bin|compute a.txt --format |men text csv html
$prefix/bin|report A.MEN --format c|csv
$prefix/bin|rank Jod --per 100k|100kcal
$prefix/bin|day --f|--format
$prefix/bin|compute a.txt --t|--table
$tmp/newer|rank Jod --einheit |g mg ug
$prefix/bin|day a.MEN --referenz |programm lmiv dge
$prefix/bin|referenz l|lmiv
$prefix/bin|day a.MEN --referenz dge --geschlecht |w m
$prefix/bin|compute a.txt --referenz dge --trimester |1 2 3
EOF2
# The installed nutrotab finds the installed BLS extract and selection for a label.
mkdir "$tmp/etikett"
cp "$prefix/share/nutrobix/PRONAMEN.DAT" "$prefix/share/nutrobix/PROWERTE.DAT" "$tmp/etikett/"
printf 'haferflocken;100\nR421100;5\n' >"$tmp/etikett/liste.txt"
(cd "$tmp/etikett" && "$prefix/bin/nutrotab" etikett liste.txt --format csv >out.csv 2>err.txt) ||
  fail "installed etikett: $(cat "$tmp/etikett/err.txt")"
grep -q '^Salz;' "$tmp/etikett/out.csv" || fail "installed etikett wrote: $(cat "$tmp/etikett/out.csv")"

start_xvfb
data=$tmp/home/.local/share/nutrobix
start_from_desktop "$prefix/share/applications/$id.desktop" "$prefix/bin"
nutrobix_window
for f in PRONAMEN.DAT PROWERTE.DAT VITAINFO.DAT ZUSNAMEN.DAT ZUSWERTE.DAT; do
  cmp -s "$data/$f" "$prefix/share/nutrobix/$f" || fail "$f not seeded"
done
close_nutrobix

printf 'MEINE EIGENE TABELLE' >"$data/ZUSNAMEN.DAT"
start_from_desktop "$prefix/share/applications/$id.desktop" "$prefix/bin"
nutrobix_window
close_nutrobix
[ "$(cat "$data/ZUSNAMEN.DAT")" = "MEINE EIGENE TABELLE" ] || fail "ZUSNAMEN.DAT overwritten"
echo ok
