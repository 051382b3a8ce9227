#!/usr/bin/env bash
# Builds one libFuzzer target with clang and runs it briefly on a corpus of seed files.
#   run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS TARGET_SOURCE [READER_SOURCE...] [-- SEED...]
# Sources are relative to SOURCE_DIR. A seed is a file copied into the corpus; "A+B" is the
# concatenation of A and B, "A@N" the first N bytes of A.
#
# The reader sources are compiled whole, yet a few of them also hold window commands the
# target never calls: the sections of unused functions are dropped by lld's --gc-sections,
# so that the toolkit behind them need not be built into the target.
set -euo pipefail
src=$1
work=$2
seconds=$3
shift 3
sources=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  sources+=("$src/$1")
  shift
done
[ $# -gt 0 ] && shift

name=$(basename "${sources[0]}" .cpp)
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
bin=$work/$name

timeout 300 clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS -ffunction-sections -fdata-sections \
  -fuse-ld=lld -Wl,--gc-sections -I "$src" "${sources[@]}" -o "$bin"

n=0
for seed in "$@"; do
  n=$((n + 1))
  out=$work/corpus/seed-$n
  : >"$out"
  IFS=+ read -r -a parts <<<"$seed"
  for part in "${parts[@]}"; do
    if [[ $part == *@* ]]; then
      head -c "${part##*@}" "$src/${part%@*}" >>"$out"
    else
      cat "$src/$part" >>"$out"
    fi
  done
done

# The target works in a directory of its own (it may write files there).
mkdir -p "$work/run"
cd "$work/run"
timeout $((seconds + 120)) "$bin" -max_total_time="$seconds" -rss_limit_mb=1024 \
  -max_len=70000 -timeout=10 -print_final_stats=1 "$work/corpus"
