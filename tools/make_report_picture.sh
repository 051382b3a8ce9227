#!/usr/bin/env bash
# Draws the picture of the doctor's page for the documentation: the first meal computed by
# nutrotab from the shipped foods, its page printed by headless Chromium and the first page
# of the PDF turned into a PNG, so the picture always shows what the programs make today.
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
# The first meal of the user guide.
printf '%s\n' 'haferflocken;50' 'vollmilch 3,5;150' 'bananen;120' >fruehstueck.txt
"$bin" compute fruehstueck.txt -n Frühstück -o FRÜHSTÜC.MEN
"$bin" report FRÜHSTÜC.MEN --format html -o arztseite.html
chromium_pdf arztseite.html arztseite.pdf "$dir/profile" >/dev/null 2>&1
pdftoppm -f 1 -l 1 -r 80 -png -singlefile arztseite.pdf arztseite
mkdir -p "$(dirname "$out")"
cp arztseite.png "$out"
