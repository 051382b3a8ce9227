# shellcheck shell=bash
# Shared set-up of the tests that print one of nutrotab's pages with headless Chromium.
# Sourced with the nutrotab binary and the folder of the shipped data files as $1 and $2:
# sets bin, share, browser and dir (a temporary folder, also the current one, holding the
# shipped base pair), gives the browser a HOME of its own and defines fail, print_page and
# check_a4_pages. The caller ends with `exit $((failures > 0))`.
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
# The page scripts read the PDF with tests/support/pdf_page.py.
PYTHONPATH="$(realpath "$(dirname "${BASH_SOURCE[0]}")")${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONPATH

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# shellcheck source=tools/chromium_pdf.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/chromium_pdf.sh"

# print_page PAGE.html OUT.pdf: prints in a browser profile of the page's own; false (with
# the browser's log) when no PDF came out.
print_page() {
  chromium_pdf "$1" "$2" "$dir/profile-${1%.html}" >browser.log 2>&1
  [ -s "$2" ] || { fail "$1: no PDF"; cat browser.log; return 1; }
}

# check_a4_pages FILE.pdf MOST: the PDF has 1 to MOST pages, each A4.
check_a4_pages() {
  local pages
  pages=$(pdfinfo "$1" | awk '/^Pages:/ {print $2}')
  { [ "$pages" -ge 1 ] && [ "$pages" -le "$2" ]; } || fail "$1: $pages pages, not 1 to $2"
  [ "$(pdfinfo -f 1 -l "$pages" "$1" | grep -c '^Page.*size:.*(A4)')" = "$pages" ] ||
    fail "$1: a page is not A4: $(pdfinfo -f 1 -l "$pages" "$1" | grep 'size:')"
}
