#!/usr/bin/env bash
# The report loader's seeds, then the built fuzz target on them.
#   run_fuzz.sh SOURCE_DIR TARGET WORK_DIR [SECONDS]
set -euo pipefail
src=$1
bin=$2
work=$3
seconds=${4:-20}
mkdir -p "$work/corpus"

# Seeds: a small report, empty and long lines, and one file past the store's limit.
printf 'Das Men\x81/Produkt hei\xe1t TEST\r\nund es besteht aus\r\n\r\n  250 g  BROT\r\n' \
  >"$work/corpus/seed-report"
printf '\r\n\r\n\n\rX\x00Y\r\n\x01\r\n' >"$work/corpus/seed-odd"
head -c 400 /dev/zero | tr '\0' 'x' >"$work/corpus/seed-long"
for _ in $(seq 800); do printf '%079d\r\n' 0; done >"$work/corpus/seed-limit"

exec "$src/tests/support/run_fuzz.sh" "$src" "$bin" "$work" "$seconds"
