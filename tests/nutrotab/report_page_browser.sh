#!/usr/bin/env bash
# The doctor's page in a real browser: the real nutrotab computes a menu from the shipped
# foods and writes its page; headless Chromium prints it to PDF. The PDF must be A4, one or
# two pages, hold the menu's name, every ingredient and every nutrient, and show one bar with
# its 100 % mark per nutrient that has a daily amount (the marks are counted in the rendered
# picture). A menu of 100 ingredients must still fit on two pages. One browser start each.
# Arguments: the nutrotab binary and the folder of the shipped data files.
set -u
bin=$(realpath "$1")
share=$(realpath "$2")
[ -x "$bin" ] || { echo "no program $1"; exit 1; }
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "FAIL: no chromium (tools/install-deps.sh installs it)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The browser keeps crash reports and settings in HOME: a HOME of its own.
mkdir "$dir/home"
export HOME=$dir/home
cd "$dir" || exit 1
cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT .
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Prints page.html to page.pdf without any network, profile or first-run work.
print_page() {
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
  rm -f page.pdf
  timeout 60 "$browser" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --no-pdf-header-footer "${sandbox[@]}" \
    --user-data-dir="$dir/profile-$1" --print-to-pdf="$dir/page.pdf" "file://$dir/$1.html" \
    >browser.log 2>&1
  [ -s page.pdf ] || { fail "$1: no PDF"; cat browser.log; return 1; }
}

# Pages of the PDF, and that each is A4 (595 x 842 points).
check_pages() {
  local pages
  pages=$(pdfinfo page.pdf | awk '/^Pages:/ {print $2}')
  { [ "$pages" -ge 1 ] && [ "$pages" -le 2 ]; } || fail "$1: $pages pages, not one or two"
  [ "$(pdfinfo -f 1 -l "$pages" page.pdf | grep -c '^Page.*size:.*(A4)')" = "$pages" ] ||
    fail "$1: a page is not A4: $(pdfinfo -f 1 -l "$pages" page.pdf | grep 'size:')"
}

# The 100 % marks drawn: separate vertical runs of the mark's red in the column holding the
# most of it, summed over the pages.
count_marks() {
  pdftoppm -r 150 page.pdf shot
  python3 - shot-*.ppm <<'EOF'
import sys
total = 0
for name in sys.argv[1:]:
    data = open(name, 'rb').read()
    parts = data.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    px = parts[4]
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

if print_page menu; then
  check_pages menu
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
if print_page gross; then
  check_pages gross
  pdftotext -layout page.pdf page.txt
  [ "$(grep -o '[0-9] g ' page.txt | wc -l)" -ge 100 ] || fail "gross: not every ingredient on the page"
  marks=$(count_marks)
  [ "$marks" = 28 ] || fail "gross: $marks marks of 100 %, not 28"
fi

[ "$failures" -eq 0 ] && echo "the page renders, holds everything and prints on A4"
exit $((failures > 0))
