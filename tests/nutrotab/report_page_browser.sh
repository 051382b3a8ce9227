#!/usr/bin/env bash
# The doctor's page in a real browser: the real nutrotab computes a menu from the shipped
# foods and writes its page; headless Chromium prints it to PDF. The PDF must be A4, one or
# two pages, hold the menu's name, every ingredient and every nutrient, and show one bar with
# its 100 % mark per nutrient that has a daily amount (the marks are counted in the rendered
# picture). A menu of 100 ingredients must still fit on two pages. One browser start each.
# Arguments: the nutrotab binary and the folder of the shipped data files.
set -u
# shellcheck source=tests/support/browser_page.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/browser_page.sh"

# The 100 % marks drawn: separate vertical runs of the mark's red in the column holding the
# most of it, summed over the pages.
count_marks() {
  pdftoppm -r 150 page.pdf shot
  python3 - shot-*.ppm <<'EOF'
import sys
from pdf_page import picture
total = 0
for name in sys.argv[1:]:
    w, h, px = picture(name)
    def red(x, y):
        i = 3 * (y * w + x)
        r, g, b = px[i], px[i + 1], px[i + 2]
        return r > 120 and g < 60 and b < 60
    best, best_x = 0, 0
    for x in range(w):
        n = sum(1 for y in range(0, h, 2) if red(x, y))
        if n > best:
            best, best_x = n, x
    runs, inside = 0, False
    for y in range(h):
        r = red(best_x, y)
        if r and not inside:
            runs += 1
        inside = r
    total += runs
print(total)
EOF
}

# The first meal of the user guide: a breakfast of the shipped foods.
printf '%s\n' '# Frühstück' 'haferflocken;50' 'vollmilch 3,5;150' 'bananen;120' >fruehstueck.txt
"$bin" compute fruehstueck.txt -n Frühstück -o FRÜHSTÜC.MEN 2>err.txt || { fail "compute: $(cat err.txt)"; }
"$bin" report FRÜHSTÜC.MEN --format html -o menu.html 2>err.txt || fail "report: $(cat err.txt)"
# A hundred ingredients, the most a menu holds.
for n in $(seq 1 100); do echo "$((n * 6));$n"; done >gross.txt
"$bin" compute gross.txt -n "Großes Menü" --format html -o gross.html 2>err.txt ||
  fail "compute 100: $(cat err.txt)"

if print_page menu.html page.pdf; then
  check_a4_pages page.pdf 2
  pdftotext -layout page.pdf page.txt
  for text in "Menü: FRÜHSTÜCK" "NUTROBIX 2.2" "HAFERFLOCKEN" "BANANEN" Kilokalorien Kilojoule Eiweiß Fett \
    Kohlenhydrate Ballaststoffe Natrium Kalium Calcium Phosphor Magnesium Eisen Jod Fluor Mangan \
    Kupfer Zink "Vitamin A" "Vitamin B1" "Vitamin B2" "Vitamin B6" "Vitamin B12" "Vitamin C" \
    "Vitamin D" "Vitamin E" "Vitamin K" Niacin Folsäure Pantothensäure Biotin; do
    grep -q -- "$text" page.txt || fail "menu: \"$text\" not on the page"
  done
  grep -q "VOLLMILCH 3,5 %" page.txt || fail "menu: the milk is not on the page"
  marks=$(count_marks)
  [ "$marks" = 28 ] || fail "menu: $marks marks of 100 %, not 28 (one per daily amount)"
fi
if print_page gross.html page.pdf; then
  check_a4_pages page.pdf 2
  pdftotext -layout page.pdf page.txt
  [ "$(grep -o '[0-9] g ' page.txt | wc -l)" -ge 100 ] || fail "gross: not every ingredient on the page"
  marks=$(count_marks)
  [ "$marks" = 28 ] || fail "gross: $marks marks of 100 %, not 28"
fi

[ "$failures" -eq 0 ] && echo "the page renders, holds everything and prints on A4"
exit $((failures > 0))
