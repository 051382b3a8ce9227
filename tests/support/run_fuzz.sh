#!/usr/bin/env bash
# Runs one built libFuzzer target briefly on a corpus of seed files.
#   run_fuzz.sh SOURCE_DIR TARGET WORK_DIR SECONDS [SEED...]
# Seeds are relative to SOURCE_DIR. A seed is a file copied into the corpus; "A+B" is the
# concatenation of A and B, "A@N" the first N bytes of A. Seeds already in WORK_DIR/corpus
# (made by the caller) are kept.
set -euo pipefail
src=$1
bin=$2
work=$3
seconds=$4
shift 4

mkdir -p "$work/corpus"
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
