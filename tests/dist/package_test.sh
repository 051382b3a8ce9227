#!/usr/bin/env bash
# The Debian package: built by cpack from BUILD_DIR, its file list, its dependencies (the
# libraries of the programs, none of the test tools, all satisfiable here), lintian without
# errors or warnings; then installed with `dpkg -i` into a throw-away root (dpkg --root, no
# chroot: the root has no packages of its own, so dependencies are checked against this
# system instead), started from its desktop entry under Xvfb, and removed again.
#   package_test.sh BUILD_DIR
set -u
build=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=tests/support/xvfb.sh
. "$here/../support/xvfb.sh"
# shellcheck source=tests/dist/desktop_start.sh
. "$here/desktop_start.sh"

(cd "$build" && cpack -G DEB -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/cpack/nutrobix_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package"

# Files: the programs, the data, the desktop entry; nothing of the build or the tests.
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
for f in ./usr/bin/nutrobix ./usr/bin/blattlux ./usr/bin/nutrotab \
  ./usr/share/nutrobix/PROWERTE.DAT ./usr/share/applications/de.nutrobix.Nutrobix.desktop \
  ./usr/share/doc/nutrobix/copyright ./usr/share/man/man1/nutrobix.1.gz \
  ./usr/share/man/de/man1/nutrobix.1.gz ./usr/share/man/de/man1/nutrotab.1.gz; do
  grep -qxF "$f" "$tmp/files" || fail "not in the package: $f"
done
if grep -E 'test|bench|golden|CMake|\.a$|/include/' "$tmp/files"; then fail "build or test files packaged"; fi

depends=$(dpkg-deb -f "$deb" Depends)
names=" $(echo "$depends" | tr ',|' '\n\n' | awk '{print $1}' | tr '\n' ' ')"
for lib in libsdl2-2.0-0 libtinfo6 libc6 libstdc++6; do
  [[ $names == *" $lib "* ]] || fail "Depends lacks $lib: $depends"
done
# libcups is loaded only to print (the programs do not link it; without it they say the
# printer is not ready, tests/app/print_test.cpp): recommended, not required.
[[ $names == *" libcups2 "* ]] && fail "Depends names libcups2: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = libcups2 ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
mkdir "$tmp/unpacked"
dpkg-deb -x "$deb" "$tmp/unpacked"
for program in nutrobix blattlux nutrotab; do
  needed=$(readelf -d "$tmp/unpacked/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || fail "no NEEDED entries read from $program"
  grep -q cups <<<"$needed" && fail "$program links libcups: $needed"
done
for tool in libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool clang lld libpng16-16 \
  cups tmux; do
  [[ $names == *" $tool "* ]] && fail "Depends names $tool: $depends"
done
dpkg-checkbuilddeps -d "$depends" /dev/null || fail "dependencies not satisfiable here: $depends"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
  grep -E '^(E|W):' "$tmp/lintian" && fail "lintian"
else
  fail "lintian is not installed (tools/install-deps.sh test)"
fi

root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
dpkg() { command dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@"; }
dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg -i"; }
dpkg -s nutrobix | grep -q '^Status: install ok installed' || fail "not installed"
[ -x "$root/usr/bin/nutrobix" ] || fail "no /usr/bin/nutrobix in the root"
"$root/usr/bin/nutrobix" --version | grep -q '^nutrobix ' || fail "installed nutrobix --version"

start_xvfb
start_from_desktop "$root/usr/share/applications/de.nutrobix.Nutrobix.desktop" "$root/usr/bin"
nutrobix_window
cmp -s "$tmp/home/.local/share/nutrobix/PROWERTE.DAT" "$root/usr/share/nutrobix/PROWERTE.DAT" ||
  fail "data directory not seeded from the package"
close_nutrobix

dpkg -r nutrobix >>"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; fail "dpkg -r"; }
left=$(find "$root/usr" -type f 2>/dev/null)
[ -z "$left" ] || fail "left after removal: $left"
echo ok
