#!/usr/bin/env bash
# Builds the report loader's fuzz target with clang's libFuzzer and runs it briefly.
#   run_fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail
src=$1
work=$2
seconds=${3:-20}
mkdir -p "$work/corpus"
bin=$work/text_store_fuzz

timeout 300 clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS -I "$src" \
  "$src/tests/viewer/text_store_fuzz.cpp" "$src/viewer/text_store.cpp" \
  "$src/platform/files.cpp" "$src/platform/text.cpp" -o "$bin"

# Seeds: a small report, empty and long lines, and one file past the store's limit.
printf 'Das Men\x81/Produkt hei\xe1t TEST\r\nund es besteht aus\r\n\r\n  250 g  BROT\r\n' \
  >"$work/corpus/seed-report"
printf '\r\n\r\n\n\rX\x00Y\r\n\x01\r\n' >"$work/corpus/seed-odd"
head -c 400 /dev/zero | tr '\0' 'x' >"$work/corpus/seed-long"
for _ in $(seq 800); do printf '%079d\r\n' 0; done >"$work/corpus/seed-limit"

timeout $((seconds + 120)) "$bin" -max_total_time="$seconds" -rss_limit_mb=1024 \
  -max_len=70000 -timeout=10 -print_final_stats=1 "$work/corpus"
