#!/usr/bin/env bash
# The real nutrotab as a whole process: `compute` of a 100-ingredient list on the shipped
# foods, and `report --format html` of the menu it wrote (goal: each well under 50 ms). Each
# is run 50 times; the mean is set against the same binary's shortest run (its usage text),
# measured in the same loop, so a loaded machine shows as such.
set -u
build=$(cd "$1" && pwd)
share=$(cd "$(dirname "$0")/../share" && pwd)
bin=$build/bin/nutrotab
[ -x "$bin" ] || { echo "no $bin"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
cp "$share"/PRONAMEN.DAT "$share"/PROWERTE.DAT .
for n in $(seq 1 100); do echo "$((n * 6));$n"; done >gross.txt
"$bin" compute gross.txt -n Gross -o GROSS.MEN || exit 1

runs=50
# Mean wall time of one run in milliseconds.
mean_ms() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}
base=$(mean_ms "$bin")
compute=$(mean_ms "$bin" compute gross.txt -n Gross -o GROSS.MEN)
page=$(mean_ms "$bin" report GROSS.MEN --format html -o gross.html)
status=0
report() {
  awk -v name="$1" -v us="$2" -v base="$base" \
    'BEGIN { printf "%-40s %7.2f ms  (%.1f x the usage text, %.2f ms)\n", name, us / 1000, us / base, base / 1000 }'
  [ "$2" -lt 50000 ] || status=1
}
report "nutrotab compute (100 ingredients)" "$compute"
report "nutrotab report --format html" "$page"
exit $status
