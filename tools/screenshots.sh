#!/usr/bin/env bash
# The pictures of the user guide (doc/bilder/*.png) and its Blattlux screen (the block
# between the "blattlux-bild" markers of doc/Benutzerhandbuch.md), from scripted runs:
# doc_screenshots runs the program on the headless back-end, Blattlux shows the first
# meal's report in an 80 x 25 tmux pane.
#   screenshots.sh --write|--check DOC_SCREENSHOTS BLATTLUX
# --write replaces the committed ones; --check fails when they differ from what the
# programs show now (`make screenshots` makes them again).
set -euo pipefail
mode=$1
shots=$(realpath "$2")
blattlux=$(realpath "$3")
root=$(cd "$(dirname "$0")/.." && pwd)
guide=$root/doc/Benutzerhandbuch.md
tmp=$(mktemp -d)
socket=nutrobix-doc-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$tmp"' EXIT

"$shots" "$root/share" "$tmp/bilder"
report=$(ls "$tmp/bilder/lauf/"*.MEN)

# Blattlux in a pane of exactly 80 x 25, until its key line and the report's first line
# are there.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "cd '$tmp/bilder/lauf' && TERM=xterm-256color '$blattlux' '$(basename "$report")'; sleep 60"
screen=
for _ in $(seq 100); do
  screen=$(tmux -L "$socket" capture-pane -p)
  grep -q 'Das Menü/Produkt heißt' <<<"$screen" && grep -q 'ESC' <<<"$screen" && break
  sleep 0.1
done
grep -q 'Das Menü/Produkt heißt' <<<"$screen" || { echo "Blattlux showed: $screen"; exit 1; }
# Full blocks of the background colour read as blanks, as they look on the screen.
printf '%s\n' "$screen" | sed 's/█/ /g; s/[[:space:]]*$//' >"$tmp/blattlux.txt"

# The guide with the new screen between its markers.
awk -v screen="$tmp/blattlux.txt" '
  /<!-- blattlux-bild:anfang -->/ { print; print "```"; while ((getline l < screen) > 0) print l; print "```"; skip = 1; next }
  /<!-- blattlux-bild:ende -->/ { skip = 0 }
  !skip { print }
' "$guide" >"$tmp/guide.md"

rm -rf "$tmp/bilder/lauf"
if [ "$mode" = --write ]; then
  mkdir -p "$root/doc/bilder"
  cp "$tmp"/bilder/*.png "$root/doc/bilder/"
  cp "$tmp/guide.md" "$guide"
  echo "doc/bilder and the Blattlux screen of doc/Benutzerhandbuch.md written"
  exit 0
fi
stale=0
for f in "$tmp"/bilder/*.png; do
  if ! cmp -s "$f" "$root/doc/bilder/$(basename "$f")"; then
    echo "doc/bilder/$(basename "$f") is not what the program shows now"
    stale=1
  fi
done
if ! diff -u "$guide" "$tmp/guide.md"; then
  echo "the Blattlux screen in doc/Benutzerhandbuch.md is not what Blattlux shows now"
  stale=1
fi
[ "$stale" -eq 0 ] || { echo "run: make screenshots"; exit 1; }
echo ok
