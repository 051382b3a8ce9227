#!/usr/bin/env bash
# Started outside a data directory, nutrobix seeds a fresh $XDG_DATA_HOME/nutrobix with the
# shipped data files and QUELLEN.md, the notice the food data's licence asks to pass on, and
# never replaces a user's file. No display is needed: the program seeds before it opens its
# window, then ends for want of one.
#   launch_seeds_test.sh NUTROBIX SHARE_DIR
set -u
bin=$1
share=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

start() {
  (cd "$tmp/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    -u NUTROBIX_DATA_DIR XDG_DATA_HOME="$tmp/data" HOME="$tmp" SDL_AUDIODRIVER=dummy \
    timeout 20 "$bin" >"$tmp/out" 2>&1 </dev/null)
  [ $? -eq 1 ] || { cat "$tmp/out"; fail "expected the failed start of a machine without display"; }
}

mkdir -p "$tmp/elsewhere"
start
dir=$tmp/data/nutrobix
for f in PRONAMEN.DAT PROWERTE.DAT VITAINFO.DAT ZUSNAMEN.DAT ZUSWERTE.DAT QUELLEN.md; do
  cmp -s "$share/$f" "$dir/$f" || fail "$f not seeded"
done
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "files written where it was started"

# A second start keeps what the user has, QUELLEN.md included.
echo "eigene Notiz" > "$dir/QUELLEN.md"
echo "eigene Namen" > "$dir/ZUSNAMEN.DAT"
start
[ "$(cat "$dir/QUELLEN.md")" = "eigene Notiz" ] || fail "QUELLEN.md replaced"
[ "$(cat "$dir/ZUSNAMEN.DAT")" = "eigene Namen" ] || fail "ZUSNAMEN.DAT replaced"
echo ok
