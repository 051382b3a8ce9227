#!/usr/bin/env bash
# Blattlux side by side with less (bench/viewer_bench.cpp): prints the rows of the results
# table (bench/figures.sh) from the medians of the runs.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/figures.sh
. "$here/figures.sh"
[ -x /usr/bin/less ] || { echo "less is not installed: no comparison"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bin/viewer_bench" "${BENCH_RUNS:-7}" >"$out" || { echo "viewer_bench failed"; exit 1; }

# of FIGURE PROGRAM: the median of the figure's values.
of() { awk -v f="$1" -v p="$2" '$1 == f && $2 == p { print $3 }' "$out" | median; }
both() { figure_ratio "Blattlux $1" "$(of "$2" blattlux)" "$(of "$2" less)" "$3"; }
info() { figure_row "Blattlux $1" "$(of "$2" blattlux)" "$(of "$2" less)" "–" "–"; }

both "first page (ms)" first_page_ms 1.0
both "first page (bytes)" first_page_bytes 2
info "first page (write calls)" first_page_writes
info "first page (CPU µs)" first_page_cpu_us
both "PAGE down (bytes)" page_down_bytes 2
both "PAGE down (write calls)" page_down_writes 1.0
both "PAGE down (CPU µs)" page_down_cpu_us 2
info "line down (bytes)" line_down_bytes
info "line down (write calls)" line_down_writes
info "line down (CPU µs)" line_down_cpu_us
both "END (bytes)" end_bytes 2
info "END (write calls)" end_writes
info "END (CPU µs)" end_cpu_us
both "start-up, exiting at once (ms)" exit_at_once_ms 2
both "end on its key (ESC; less: q) until the process has ended (ms)" quit_key_ms 3
