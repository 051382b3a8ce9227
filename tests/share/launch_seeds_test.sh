#!/usr/bin/env bash
# The start script seeds a fresh data directory with the shipped data files and QUELLEN.md,
# the notice the food data's licence asks to pass on, and never replaces a user's file.
#   launch_seeds_test.sh LAUNCH_SH SHARE_DIR
set -u
launch=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
share=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A stand-in program that records the directory it was started in.
mkdir -p "$tmp/bin" "$tmp/elsewhere"
printf '#!/bin/sh\npwd > "%s/started_in"\n' "$tmp" > "$tmp/bin/nutrobix"
chmod +x "$tmp/bin/nutrobix"

export XDG_DATA_HOME=$tmp/data
(cd "$tmp/elsewhere" && "$launch" "$tmp/bin" "$share") || fail "launch failed"
dir=$XDG_DATA_HOME/nutrobix
[ "$(cat "$tmp/started_in")" = "$dir" ] || fail "started in $(cat "$tmp/started_in")"
for f in PRONAMEN.DAT PROWERTE.DAT VITAINFO.DAT ZUSNAMEN.DAT ZUSWERTE.DAT QUELLEN.md; do
  cmp -s "$share/$f" "$dir/$f" || fail "$f not seeded"
done

# A second start keeps what the user has, QUELLEN.md included.
echo "eigene Notiz" > "$dir/QUELLEN.md"
echo "eigene Namen" > "$dir/ZUSNAMEN.DAT"
(cd "$tmp/elsewhere" && "$launch" "$tmp/bin" "$share") || fail "second launch failed"
[ "$(cat "$dir/QUELLEN.md")" = "eigene Notiz" ] || fail "QUELLEN.md replaced"
[ "$(cat "$dir/ZUSNAMEN.DAT")" = "eigene Namen" ] || fail "ZUSNAMEN.DAT replaced"
echo ok
