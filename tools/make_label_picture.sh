#!/usr/bin/env bash
# Draws the picture of a nutrition label for the documentation: the guide's pound cake (the
# list below is the one doc/Benutzerhandbuch.md shows) made into a label by nutrotab from the
# shipped foods and BLS extract, its page printed by headless Chromium and the top of the
# first page of the PDF turned into a PNG, so the picture shows what the programs make today.
# Arguments: the nutrotab binary, the folder of the shipped data, the PNG to write.
set -euo pipefail
# shellcheck source=tools/chromium_pdf.sh
. "$(dirname "${BASH_SOURCE[0]}")/chromium_pdf.sh"
bin=$(realpath "$1")
share=$(realpath "$2")
out=$(realpath -m "$3")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT .
printf '%s\n' '# Rührkuchen für eine Kastenform' 'weizenmehl type 405;300' 'hühnereier roh;250' \
  'Q620000;250' 'S111000;200' 'vollmilch 3,5;100' 'R421100;15' 'speisesalz;2' >ruehrkuchen.txt
"$bin" etikett ruehrkuchen.txt -n Rührkuchen --endgewicht 1000 --portion 70 --format html \
  -o etikett.html
chromium_pdf etikett.html etikett.pdf "$dir/profile" >/dev/null 2>&1
# The top of the page: the label, the ingredients, the notes and the source line.
pdftoppm -f 1 -l 1 -r 80 -x 0 -y 0 -W 661 -H 560 -png -singlefile etikett.pdf etikett
mkdir -p "$(dirname "$out")"
cp etikett.png "$out"
