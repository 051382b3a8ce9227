#!/usr/bin/env bash
# The page for a consultation in a real browser: the real nutrotab sums three menus of the
# shipped foods to a day for a named person against the DGE values of a woman of 34 and
# writes its page; headless Chromium prints it to PDF. The printed page must be A4, one or
# two pages, name the person, the date and the profile with its group in its head, list the
# meals, the energy shares and the extra values, and show the bar of the day's salt (above
# 6 g) red, while the bar of protein (below its amount) is not. One browser start.
# Arguments: the nutrotab binary and the folder of the shipped data files.
set -u
# shellcheck source=tests/support/browser_page.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/browser_page.sh"

# A salty day: pretzel sticks, cheese and salt at supper.
printf '%s\n' 'haferflocken;50' 'vollmilch 3,5;150' 'bananen;120' >frueh.txt
printf '%s\n' 'salzstangen;150' '382;500' >mittag.txt
printf '%s\n' '7;150' 'gouda;60' 'speisesalz;3' >abend.txt
for m in frueh:Frühstück mittag:Mittagessen abend:Abendessen; do
  "$bin" compute "${m%%:*}.txt" -n "${m#*:}" -o "${m%%:*}.MEN" 2>err.txt ||
    { fail "compute ${m%%:*}: $(cat err.txt)"; exit 1; }
done
"$bin" day frueh.MEN mittag.MEN abend.MEN --person "Anna Berger" --datum 2026-03-14 \
  --referenz dge --geschlecht w --alter 34 --format html -o tag.html 2>err.txt ||
  { fail "day: $(cat err.txt)"; exit 1; }
# The salt of the day, as its CSV gives it: above the 6 g of the profile.
"$bin" day frueh.MEN mittag.MEN abend.MEN --referenz dge --geschlecht w --alter 34 \
  --format csv >tag.csv 2>err.txt || fail "day csv: $(cat err.txt)"
salt=$(awk -F';' '$2 == "Salz (Natrium × 2,5)" {sub(",", ".", $3); print $3}' tag.csv)
awk -v s="$salt" 'BEGIN {exit !(s > 6)}' || fail "the day's salt is $salt g, not above 6 g"

print_page tag.html tag.pdf || exit 1
check_a4_pages tag.pdf 2
pdftotext -layout tag.pdf tag.txt
for text in "Person" "Anna Berger" "Datum" "14.03.2026" "Referenzwerte" \
  "DGE 2025, Frau, 25 bis unter 51 Jahre" "Mahlzeiten" "FRÜHSTÜCK" "MITTAGESSEN" \
  "ABENDESSEN" "HAFERFLOCKEN" "SPEISESALZ" "Energieanteile" "Zusatzwerte aus dem BLS" \
  "Broteinheiten" "ohne Angabe" "Salz (Natrium × 2,5)"; do
  grep -qF -- "$text" tag.txt || fail "\"$text\" not on the page"
done
# The head comes before the meals, on the first page.
head_line=$(grep -n "Anna Berger" tag.txt | head -1 | cut -d: -f1)
meals_line=$(grep -n "Mahlzeiten" tag.txt | head -1 | cut -d: -f1)
[ -n "$head_line" ] && [ -n "$meals_line" ] && [ "$head_line" -lt "$meals_line" ] ||
  fail "the person is not above the meals"

# The bars: the first page drawn at 100 dpi; the bar column starts where its head "Anteil"
# does. Left of the 100 % mark (at 29,5 mm) a bar past its amount is filled, so that stretch
# of a row tells its colour.
pdftotext -f 1 -l 1 -bbox-layout tag.pdf words.xhtml
pdftoppm -f 1 -l 1 -r 100 tag.pdf shot
python3 - words.xhtml shot-1.ppm <<'EOF' || failures=$((failures + 1))
import sys
from pdf_page import picture, words

words = words(sys.argv[1])
w, h, px = picture(sys.argv[2])
scale = 100 / 72  # pixels per point
mm = 100 / 25.4   # pixels per millimetre
def colour(x, y):
    i = 3 * (y * w + x)
    return px[i], px[i + 1], px[i + 2]
red = lambda c: c[0] > 120 and c[1] < 60 and c[2] < 60
heads = [x for x in words if x[4] == 'Anteil']
if not heads:
    print('FAIL: no bar column'); sys.exit(1)
left = heads[0][0] * scale
def row_of(first, second=None):
    """The middle of the row whose first word is `first` (and second `second`)."""
    for i, x in enumerate(words):
        if x[4] == first and x[0] * scale < left and (
                second is None or (i + 1 < len(words) and words[i + 1][4] == second)):
            return int((x[1] + x[3]) / 2 * scale)
    return None
def red_share(y):
    xs = range(int(left + 3 * mm), int(left + 25 * mm))
    return sum(1 for x in xs if red(colour(x, y))) / len(xs)
problems = []
salt = row_of('Salz', '(Natrium')
protein = row_of('Eiweiß')
if salt is None or protein is None:
    print('FAIL: no row of salt or of protein on the first page'); sys.exit(1)
if red_share(salt) < 0.9:
    problems.append('the bar of salt is not red (%.0f %% of it)' % (100 * red_share(salt)))
if red_share(protein) > 0.05:
    problems.append('the bar of protein is red')
for p in problems:
    print('FAIL: ' + p)
sys.exit(1 if problems else 0)
EOF

[ "$failures" -eq 0 ] && echo "the page names the person, date and profile and shows the salt red"
exit $((failures > 0))
