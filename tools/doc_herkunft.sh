#!/usr/bin/env bash
# The herkunft table of the first meal in the user guide and the README (the block between
# the "herkunft-tabelle" markers of each), from the real nutrotab on the shipped foods and
# BLS extract.
#   doc_herkunft.sh --write|--check NUTROTAB SHARE
# --write replaces the committed blocks; --check fails when they differ from what nutrotab
# writes now (`make screenshots` writes them again).
set -euo pipefail
mode=$1
bin=$(realpath "$2")
share=$(realpath "$3")
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(
  cd "$tmp"
  cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT .
  printf '%s\n' 'haferflocken;50' 'vollmilch 3,5;150' 'bananen;120' >fruehstueck.txt
  "$bin" compute fruehstueck.txt -n Frühstück -o FRÜHSTÜC.MEN
  "$bin" herkunft FRÜHSTÜC.MEN --format text -o herkunft.txt
)
stale=0
for doc in doc/Benutzerhandbuch.md README.md; do
  grep -q '<!-- herkunft-tabelle:anfang -->' "$root/$doc" || { echo "$doc has no herkunft block"; exit 1; }
  awk -v table="$tmp/herkunft.txt" '
    /<!-- herkunft-tabelle:anfang -->/ { print; print "```"; while ((getline l < table) > 0) print l; print "```"; skip = 1; next }
    /<!-- herkunft-tabelle:ende -->/ { skip = 0 }
    !skip { print }
  ' "$root/$doc" >"$tmp/doc.md"
  if [ "$mode" = --write ]; then
    cp "$tmp/doc.md" "$root/$doc"
  elif ! diff -u "$root/$doc" "$tmp/doc.md"; then
    echo "the herkunft table in $doc is not what nutrotab writes now"
    stale=1
  fi
done
[ "$mode" = --write ] && { echo "herkunft tables of doc/Benutzerhandbuch.md and README.md written"; exit 0; }
[ "$stale" -eq 0 ] || { echo "run: make screenshots"; exit 1; }
echo ok
