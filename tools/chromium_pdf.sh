# shellcheck shell=bash
# chromium_pdf PAGE.html OUT.pdf PROFILE: prints a page of nutrotab's to PDF with headless
# Chromium, without network, first-run or profile work and without the header and footer
# lines; PROFILE is a folder for the browser's profile. Sourced by the tools that draw the
# documentation's pictures of pages and by the tests of those pages.
chromium_pdf() {
  local browser sandbox=()
  browser=$(command -v chromium || command -v chromium-browser) ||
    { echo "no chromium (tools/install-deps.sh installs it)" >&2; return 1; }
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
  rm -f "$2"
  timeout 60 "$browser" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --no-pdf-header-footer "${sandbox[@]}" \
    --user-data-dir="$3" --print-to-pdf="$(realpath -m "$2")" "file://$(realpath "$1")"
}
