#!/usr/bin/env bash
# Runs every benchmark of a build directory, one after another: the Google Benchmark
# programs, then the scripts of bench/ that compare the programs with their references in
# the same run; ends with the table of those comparisons (figure, reference, ratio, goal).
set -euo pipefail
build=$1
status=0
table=$(mktemp)
trap 'rm -f "$table"' EXIT
export BENCH_TABLE=$table
for b in "$build"/bin/nutrobix_bench_* "$build"/bin/blattlux_bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || status=1
done
for s in bench/*.sh; do
  [ -x "$s" ] || continue
  echo "== $(basename "$s")"
  "$s" "$build" || status=1
done
echo
echo "== Results (one run; ratio = figure / reference)"
echo "| What | Figure | Reference | Ratio | Goal | Holds |"
echo "|---|---|---|---|---|---|"
cat "$table"
missed=$(grep -c '| NO |$' "$table" || true)
echo
echo "goals missed: $missed"
exit $status
