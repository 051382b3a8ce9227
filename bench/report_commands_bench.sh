#!/usr/bin/env bash
# The real nutrotab as a whole process: `compute` of a 100-ingredient list on the shipped
# foods, and `report --format html` of the menu it wrote (goal: each well under 50 ms). Each
# is run 50 times; the mean is set against the same binary's shortest run (its usage text),
# measured in the same loop, so a loaded machine shows as such. For the results table: the
# time of `compute` to stdout (the saved form, without the disk's flushes of a saved file)
# beside `nutrotab --version` (the process's own floor), in 7 rounds taken in turns, and its
# read calls (strace) beside that floor's: the tables are read once, whole, not a record a
# value.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
share=$(cd "$here/../share" && pwd)
# shellcheck source=bench/figures.sh
. "$here/figures.sh"
bin=$build/bin/nutrotab
[ -x "$bin" ] || { echo "no $bin"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT .
for n in $(seq 1 100); do echo "$((n * 6));$n"; done >gross.txt
"$bin" compute gross.txt -n Gross -o GROSS.MEN || exit 1

runs=50
# Mean wall time of one run in microseconds.
mean_us() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}
base=$(mean_us "$bin")
compute=$(mean_us "$bin" compute gross.txt -n Gross -o GROSS.MEN)
page=$(mean_us "$bin" report GROSS.MEN --format html -o gross.html)
status=0
report() {
  awk -v name="$1" -v us="$2" -v base="$base" \
    'BEGIN { printf "%-40s %7.2f ms  (%.1f x the usage text, %.2f ms)\n", name, us / 1000, us / base, base / 1000 }'
  [ "$2" -lt 50000 ] || status=1
}
report "nutrotab compute (100 ingredients)" "$compute"
report "nutrotab report --format html" "$page"

# In turns with the floor, 7 rounds of 10 runs each; the medians of the rounds' means.
runs=10
: >floor.txt
: >compute.txt
for _ in $(seq 7); do
  mean_us "$bin" --version >>floor.txt
  mean_us "$bin" compute gross.txt -n Gross --format men >>compute.txt
done
ms() { awk '{ print $1 / 1000 }' "$1" | median; }
figure_ratio "nutrotab compute of 100 ingredients to stdout, beside nutrotab --version (ms)" \
  "$(ms compute.txt)" "$(ms floor.txt)" 1.5

# read calls: the read calls of a run of nutrotab with the given arguments.
read_calls() {
  strace -f -qq -e trace=read,pread64,readv,preadv,preadv2 -o reads.txt "$bin" "$@" \
    >/dev/null 2>&1 || return 1
  wc -l <reads.txt
}
if command -v strace >/dev/null; then
  floor=$(read_calls --version)
  reads=$(read_calls compute gross.txt -n Gross -o GROSS.MEN)
  # The list, the names and the values: one read each, and the list's read of its end.
  figure_limit "nutrotab compute of 100 ingredients, read calls, beside nutrotab --version" \
    "$reads" "$floor" "$((floor + 4))"
else
  echo "no strace: the read calls are not counted"
  status=1
fi
exit $status
