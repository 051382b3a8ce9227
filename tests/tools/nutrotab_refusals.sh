#!/usr/bin/env bash
# Runs the real nutrotab on inputs it must refuse: a directory, /dev/zero, a FIFO and a file
# above the size limit, given to import, export and check. Each refusal is exit code 1 with
# the file's name and the reason on stderr, nothing on stdout and no file written.
# Arguments: the nutrotab binary, and a memory limit in KiB for each run (0: none, as
# AddressSanitizer needs its address space), so that a reader that never ends fails fast.
set -u
bin=$(realpath "$1")
[ -x "$bin" ] || { echo "no program $1"; exit 1; }
memory_kib=${2:-0}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs nutrotab with a time limit: a tool waiting on a FIFO must fail, not hang the test.
run() {
  (
    if [ "$memory_kib" -gt 0 ]; then ulimit -v "$memory_kib"; fi
    exec timeout 20 "$bin" "$@"
  ) >out.txt 2>err.txt
  rc=$?
}

mkdir dir
mkfifo fifo
truncate -s 17M big  # sparse: no disk space
head -c 60 /dev/zero >W
inputs=("dir:ist ein Verzeichnis" "/dev/zero:ist ein Gerät" "fifo:ist eine FIFO"
        "big:ist größer als 16 MiB")
for entry in "${inputs[@]}"; do
  input=${entry%%:*}
  reason=${entry#*:}
  for pattern in "import @ N.NEU W.NEU" "export @ W" "export W @" "export @ W out.csv" \
                 "check @ W" "check W @"; do
    cmd=${pattern//@/$input}
    # shellcheck disable=SC2086
    run $cmd
    what="nutrotab $cmd"
    [ "$rc" -eq 1 ] || fail "$what: exit code $rc, expected 1 ($(cat err.txt))"
    grep -qF "Datei $input kann nicht gelesen werden: $reason" err.txt ||
      fail "$what: stderr: $(cat err.txt)"
    [ -s out.txt ] && fail "$what: stdout: $(cat out.txt)"
    for f in N.NEU W.NEU out.csv; do [ -e "$f" ] && fail "$what: wrote $f"; done
    rm -f N.NEU W.NEU out.csv
  done
done

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "ok"
