#!/usr/bin/env bash
# Draws the pictures of a consultation's page for the documentation: the day of three meals
# that doc/Benutzerhandbuch.md shows (the lists below are its lists), summed by nutrotab
# from the shipped foods for Anna Berger against the DGE values of a woman of 34, its page
# printed by headless Chromium and each of its two pages turned into a PNG, so the pictures
# show what the programs make today.
# Arguments: the nutrotab binary, the folder of the shipped data, the PNG of the first page
# (the second page goes beside it, its name ending in -2.png instead of -1.png).
set -euo pipefail
# shellcheck source=tools/chromium_pdf.sh
. "$(dirname "${BASH_SOURCE[0]}")/chromium_pdf.sh"
bin=$(realpath "$1")
share=$(realpath "$2")
out=$(realpath -m "$3")
case $out in
  *-1.png) ;;
  *) echo "make_consultation_picture.sh: the picture's name ends in -1.png" >&2; exit 2 ;;
esac
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT .
printf '%s\n' 'haferflocken;50' 'vollmilch 3,5;150' 'bananen;120' >fruehstueck.txt
printf '%s\n' '294;250' '485;150' '225;150' 'apfelschorle;300' >mittag.txt
printf '%s\n' '7;100' '401;10' 'gouda;40' '168;100' '382;330' >abend.txt
"$bin" compute fruehstueck.txt -n Frühstück -o FRÜHSTÜC.MEN
"$bin" compute mittag.txt -n Mittagessen -o MITTAG.MEN
"$bin" compute abend.txt -n Abendessen -o ABEND.MEN
"$bin" day FRÜHSTÜC.MEN MITTAG.MEN ABEND.MEN --person "Anna Berger" --datum 2026-03-14 \
  --referenz dge --geschlecht w --alter 34 --format html -o beratung.html
chromium_pdf beratung.html beratung.pdf "$dir/profile" >/dev/null 2>&1
pages=$(pdfinfo beratung.pdf | awk '/^Pages:/ {print $2}')
[ "$pages" = 2 ] || { echo "the page printed on $pages pages, not on two" >&2; exit 1; }
pdftoppm -r 60 -png beratung.pdf seite
mkdir -p "$(dirname "$out")"
cp seite-1.png "$out"
cp seite-2.png "${out%-1.png}-2.png"
