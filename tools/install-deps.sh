#!/usr/bin/env bash
# Installs the Debian packages a task needs, when missing:
#   install-deps.sh run      build and run the three programs (make run, make build)
#   install-deps.sh package  that and what building the Debian package takes (make package)
#   install-deps.sh test     everything the tests use (make test)
#   install-deps.sh bench    that and what the benchmarks compare with and count by: less,
#                            Xlib, XTest, strace
# Runs apt-get directly as root, through sudo otherwise.
set -euo pipefail

run=(build-essential cmake libsdl2-dev libncurses-dev libcups2-dev)
# CPack's DEB generator finds the programs with `file` and hands them to dpkg-shlibdeps
# (dpkg-dev); strip, readelf and objdump come with build-essential's binutils.
package=("${run[@]}" dpkg-dev file)
test=(
  "${package[@]}" libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  xvfb xauth xdotool x11-utils x11-apps tmux cups cups-client cups-bsd
  lintian desktop-file-utils appstream man-db python3
  chromium poppler-utils
)
case ${1:-test} in
  run) packages=("${run[@]}") ;;
  package) packages=("${package[@]}") ;;
  test) packages=("${test[@]}") ;;
  bench) packages=("${test[@]}" less libx11-dev libxtst-dev strace) ;;
  *) echo "install-deps.sh: run, package, test or bench" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
