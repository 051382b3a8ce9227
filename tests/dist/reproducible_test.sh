#!/usr/bin/env bash
# `make package` in two copies of the sources, at paths of different lengths and at
# different times, gives the same .deb byte for byte (mtimes, gzip headers, the programs).
# On a difference it names the files that differ.
#   reproducible_test.sh SOURCE_DIR
set -u
src=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# copy DIR: the files of the working tree (committed or not, without what git ignores) and
# the repository itself, from which the package takes its time stamp.
copy() {
  mkdir -p "$1"
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$1" || return 1
  cp -a "$src/.git" "$1/"
}
a=$tmp/a/nutrobix
b=$tmp/bb/somewhere/else/nutrobix
copy "$a" || fail "copy"
sleep 1  # the second copy's files are newer
copy "$b" || fail "copy"
jobs=$((($(nproc) + 1) / 2))
(cd "$a" && make package JOBS=$jobs >"$tmp/a.log" 2>&1) &
first=$!
(cd "$b" && make package JOBS=$jobs >"$tmp/b.log" 2>&1) &
second=$!
wait "$first" || { tail -30 "$tmp/a.log"; fail "make package in $a"; }
wait "$second" || { tail -30 "$tmp/b.log"; fail "make package in $b"; }
deb_a=$(ls "$a"/build-package/nutrobix_*.deb)
deb_b=$(ls "$b"/build-package/nutrobix_*.deb)
if ! cmp -s "$deb_a" "$deb_b"; then
  echo "--- the members:"
  diff <(ar tv "$deb_a") <(ar tv "$deb_b")
  echo "--- the files:"
  diff <(dpkg-deb -c "$deb_a") <(dpkg-deb -c "$deb_b")
  mkdir "$tmp/xa" "$tmp/xb"
  dpkg-deb -R "$deb_a" "$tmp/xa" && dpkg-deb -R "$deb_b" "$tmp/xb" && diff -rq "$tmp/xa" "$tmp/xb"
  fail "two builds of the package differ"
fi
echo ok
