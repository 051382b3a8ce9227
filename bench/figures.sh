# shellcheck shell=bash
# The rows of the benchmark results table, sourced by the benchmark scripts. Each row holds
# a figure, the reference's figure from the same run, their ratio and the goal, and whether
# the goal holds. Rows go to stdout and, when $BENCH_TABLE names a file, are appended there
# for the summary that tools/run-benchmarks.sh prints at the end.

# median: the median of the numbers on stdin, one a line, to four significant digits.
median() {
  sort -g | awk '{ v[NR] = $1 }
    END { if (NR == 0) print "nan"; else printf "%.4g\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# figure_row WHAT VALUE REFERENCE GOAL-TEXT HOLDS
figure_row() {
  local ratio
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }')
  local row
  row=$(printf '| %s | %s | %s | %s | %s | %s |' "$1" "$2" "$3" "$ratio" "$4" "$5")
  echo "$row"
  [ -n "${BENCH_TABLE:-}" ] && echo "$row" >>"$BENCH_TABLE"
  return 0
}

# figure_ratio WHAT VALUE REFERENCE MAX-RATIO: the goal is VALUE <= MAX-RATIO x REFERENCE.
figure_ratio() {
  local holds
  holds=$(awk -v a="$2" -v b="$3" -v g="$4" 'BEGIN { print (a != "" && b + 0 > 0 && a <= g * b) ? "yes" : "NO" }')
  figure_row "$1" "$2" "$3" "≤ $4 ×" "$holds"
}

# figure_limit WHAT VALUE REFERENCE MAX: the goal is VALUE <= MAX.
figure_limit() {
  local holds
  holds=$(awk -v a="$2" -v g="$4" 'BEGIN { print (a != "" && a != "nan" && a <= g) ? "yes" : "NO" }')
  figure_row "$1" "$2" "$3" "≤ $4" "$holds"
}
