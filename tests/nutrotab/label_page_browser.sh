#!/usr/bin/env bash
# The nutrition label's page in a real browser: the real nutrotab makes the label of a
# recipe from the shipped foods and extract; headless Chromium prints it to PDF. On the
# printed page there must be one black frame (found in the rendered picture) holding the
# table's rows and the reference sentence, with the product's name above it and the
# ingredients under it, in descending order of weight. One browser start.
# Arguments: the nutrotab binary and the folder of the shipped data files.
set -u
# shellcheck source=tests/support/browser_page.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/browser_page.sh"

# A pound cake: the list's order is not the order of weight; butter, sugar and baking
# powder by their BLS codes.
printf '%s\n' '# Rührkuchen' 'S111000;200' 'vollmilch 3,5;100' 'weizenmehl type 405;300' \
  'R421100;15' 'hühnereier roh;250' 'Q620000;260' 'speisesalz;2' >kuchen.txt
"$bin" etikett kuchen.txt -n Rührkuchen --endgewicht 1000 --portion 70 --format html \
  -o etikett.html 2>err.txt || { fail "etikett: $(cat err.txt)"; exit 1; }

print_page etikett.html etikett.pdf || exit 1
check_a4_pages etikett.pdf 1
pdftotext -bbox-layout etikett.pdf words.xhtml
pdftoppm -r 100 -gray etikett.pdf shot

python3 - words.xhtml shot-1.pgm <<'EOF' || failures=$((failures + 1))
import sys
from pdf_page import picture, words

words = words(sys.argv[1])
w, h, px = picture(sys.argv[2])
scale = 100 / 72  # pixels per point
dark = lambda x, y: px[y * w + x] < 80
problems = []

# The frame: the two longest vertical dark runs are its sides; its top and bottom are the
# first and last rows that are dark from one side to the other.
def longest_run(x):
    best = run = 0
    for y in range(h):
        run = run + 1 if dark(x, y) else 0
        best = max(best, run)
    return best
runs = sorted(((longest_run(x), x) for x in range(w)), reverse=True)
tall = [x for r, x in runs if r > 150]
if not tall:
    print('FAIL: no frame on the page'); sys.exit(1)
left, right = min(tall), max(tall)
across = [y for y in range(h) if all(dark(x, y) for x in range(left, right + 1, 3))]
if right - left < 300 or not across:
    print('FAIL: no closed frame (sides at %d and %d px)' % (left, right)); sys.exit(1)
top, bottom = min(across), max(across)
inside = lambda word: (left < word[0] * scale and word[2] * scale < right and
                       top < word[1] * scale and word[3] * scale < bottom)
text = lambda ws: ' '.join(x[4] for x in ws)

def line_of(first):
    """The words on the line that starts with `first`, left to right."""
    start = [x for x in words if x[4] == first]
    if not start:
        return []
    y = start[0][1]
    return sorted((x for x in words if abs(x[1] - y) < 2), key=lambda x: x[0])

for row in ['Energie', 'Fett', 'davon', 'Kohlenhydrate', 'Eiweiß', 'Salz', 'Durchschnittliche']:
    ws = line_of(row)
    if not ws or not all(inside(x) for x in ws):
        problems.append('the row "%s" is not inside the frame: %s' % (row, text(ws)))
sentence = '* Referenzmenge für einen durchschnittlichen Erwachsenen (8400 kJ/2000 kcal)'
found = [x for x in words if x[4] == 'Referenzmenge']
ws = line_of('*') if [x for x in words if x[4] == '*'] else []
if text(ws) != sentence:
    problems.append('the sentence reads "%s"' % text(ws))
elif not all(inside(x) for x in ws):
    problems.append('the sentence is not inside the frame')
title = [x for x in words if x[4] == 'Rührkuchen']
if not title or title[0][3] * scale > top:
    problems.append('the name is not above the frame')
zutaten = [x for x in words if x[4] == 'Zutaten:']
if not zutaten or zutaten[0][1] * scale < bottom:
    problems.append('"Zutaten:" is not under the frame')
else:
    # The paragraph from "Zutaten:" on, in reading order, to its full stop.
    y0 = zutaten[0][1]
    para = sorted((x for x in words if y0 - 2 < x[1] < y0 + 40), key=lambda x: (round(x[1]), x[0]))
    sentence = text(para)
    sentence = sentence[:sentence.index('.') + 1] if '.' in sentence else sentence
    want = ('Zutaten: Weizenmehl type 405, Sauerrahmbutter, Hühnereier roh, Zucker weiß '
            '(Raffinadezucker/Weißzucker), Vollmilch 3,5 %, Backpulver, Speisesalz.')
    if sentence != want:
        problems.append('the ingredients read "%s", not "%s"' % (sentence, want))
for p in problems:
    print('FAIL: ' + p)
sys.exit(1 if problems else 0)
EOF

[ "$failures" -eq 0 ] && echo "the label prints in its frame with the sentence and the ingredients by weight"
exit $((failures > 0))
