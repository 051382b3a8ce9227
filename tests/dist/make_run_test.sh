#!/usr/bin/env bash
# `make run` as a new user meets it: a build that works shows one line for the whole build,
# then the program; a build that fails shows the compiler's lines without the progress lines
# and names the log. The Makefile runs in a copy of its own, with a cmake on PATH that writes
# what a real first build writes (a configure, some hundred progress lines), so that the test
# takes a second and touches no build tree.
#   make_run_test.sh SOURCE_DIR
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir -p "$tmp/tree/tools" "$tmp/path"
cp "$src/Makefile" "$tmp/tree/"
printf '#!/bin/sh\nexit 0\n' >"$tmp/tree/tools/install-deps.sh"
cat >"$tmp/path/cmake" <<'EOF'
#!/bin/sh
# Configure: -S . -B DIR ...; build: --build DIR ...
if [ "$1" = -S ]; then
  echo "-- The CXX compiler identification is GNU 12.2.0"
  echo "-- Configuring done"
  echo "-- Generating done"
  mkdir -p "$4" && : >"$4/CMakeCache.txt"
  exit 0
fi
for i in $(seq 226); do echo "[ $((i * 100 / 226))%] Building CXX object app/CMakeFiles/f$i.cpp.o"; done
echo "gmake[2]: Entering directory '/tree/build'"
if [ -n "${BREAK_BUILD:-}" ]; then
  echo "/tree/app/main.cpp:63:14: error: expected primary-expression before ';' token" >&2
  echo "gmake[2]: *** [app/CMakeFiles/nutrobix.dir/build.make:76: main.cpp.o] Error 1"
  exit 2
fi
mkdir -p "$2/bin"
printf '#!/bin/sh\necho "nutrobix $*"\n' >"$2/bin/nutrobix"
chmod +x "$2/bin/nutrobix"
EOF
chmod +x "$tmp/tree/tools/install-deps.sh" "$tmp/path/cmake"

# run [VAR=VALUE...]: make run in the copy; sets rc and out (stdout and stderr).
run() {
  out=$(cd "$tmp/tree" && env "$@" PATH="$tmp/path:$PATH" MAKEFLAGS= MAKELEVEL= \
    make --no-print-directory run RUN_ARGS=--pixels 2>&1)
  rc=$?
}

run
[ "$rc" -eq 0 ] || fail "a build that works: exit code $rc"$'\n'"$out"
[ "$(grep -c . <<<"$out")" -le 3 ] || fail "a build that works: more than 3 lines"$'\n'"$out"
grep -qF "(Protokoll: build/bau.log)" <<<"$out" || fail "a build that works: no log named"
grep -qx "nutrobix --pixels" <<<"$out" || fail "the program did not run with RUN_ARGS"
grep -qF "Building CXX object" "$tmp/tree/build/bau.log" || fail "the log lacks the build's lines"

rm -rf "$tmp/tree/build"
run BREAK_BUILD=1
[ "$rc" -ne 0 ] || fail "a failed build: exit code 0"
grep -qF "main.cpp:63:14: error: expected primary-expression" <<<"$out" ||
  fail "a failed build: the compiler's line is not shown"$'\n'"$out"
grep -qF "Error 1" <<<"$out" || fail "a failed build: make's line is not shown"
grep -qE '^\[ *[0-9]+%\]|^-- |Entering directory' <<<"$out" &&
  fail "a failed build: progress lines shown"$'\n'"$out"
grep -qF "das ganze Protokoll steht in build/bau.log" <<<"$out" || fail "a failed build: no log named"
grep -qx "nutrobix --pixels" <<<"$out" && fail "a failed build: the program ran"

[ "$failures" -eq 0 ] || exit 1
echo ok
