#!/usr/bin/env bash
# Keeps the speed: runs each benchmark once, at a small size, from a Release
# build's bin folder, and fails when a median ratio is above twice its
# target. A guard against a change that multiplies the time, not a timed
# test: each figure is the median of a few alternated runs, and twice the
# target leaves room for a loaded machine. The program benchmarks run at
# 30 000 entries: at fewer, what a run costs whatever its size (the files'
# syncs, milliseconds instead of a third of one when the disk is busy)
# weighs more than the entries.
#
#   scripts/bench_guard.sh [BIN]     (default: build/werror/bin)
#
# Targets: VATCOMM within 2 times its floor, DAVUZARE and VATCLOSE within
# 1.5, vatfile --check within 5 times reading the file once; the index
# engine's rebuild under 1.5 us a key, S under 1.5 us, N under 0.3 us; a
# program's own start-up under 2 ms. The company writer has no ratio target:
# its run must end well.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/werror/bin}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/bench_guard_XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0

# check NAME LIMIT COLUMN [LABEL]: every line of $scratch/NAME.tsv (with
# LABEL in column 7 when given) must hold at most LIMIT in COLUMN.
check() {
  local name=$1 limit=$2 column=$3 label=${4:-}
  if ! awk -F'\t' -v limit="$limit" -v column="$column" -v label="$label" -v name="$name" '
      label != "" && $7 != label { next }
      { seen = 1
        printf "  %-14s %8s %-8s %10.4f (at most %s)\n", name, $1, label, $column, limit
        if ($column + 0 > limit + 0) bad = 1 }
      END { exit (bad || !seen) }' "$scratch/$name.tsv"; then
    echo "bench_guard: $name ${label:+($label) }above $limit, or no figure" >&2
    failed=1
  fi
}

# run NAME ARGS...: the benchmark's --tsv lines into $scratch/NAME.tsv; a
# benchmark that fails (a total that differs from its floor's, a wrong exit
# status) fails the guard.
run() {
  local name=$1
  shift
  if ! "$bin/$name" --help >/dev/null; then
    echo "bench_guard: $name --help did not end with status 0" >&2
    failed=1
  fi
  if ! "$bin/$name" "$@" >"$scratch/$name.tsv" 2>"$scratch/$name.err"; then
    echo "bench_guard: $name failed:" >&2
    cat "$scratch/$name.err" >&2
    failed=1
  fi
}

echo "bench_guard: median ratios (index_bench: the engine's microseconds an operation; startup_bench: the own start-up in seconds)"
run davuzare_bench --sizes 30000 --runs 7 --tsv --cache "$scratch/davuzare"
check davuzare_bench 3.0 4
run vatclose_bench --sizes 30000 --runs 7 --tsv --cache "$scratch/vatclose"
check vatclose_bench 3.0 4
run vatcomm_bench --sizes 30000 --runs 7 --tsv --cache "$scratch/vatcomm"
check vatcomm_bench 4.0 4
run vatfile_bench --sizes 10000 --runs 5 --tsv --cache "$scratch/vatfile"
check vatfile_bench 10 4 sound
check vatfile_bench 10 4 lower
# Column 8: the engine's microseconds per operation.
run index_bench --sizes 100000 --runs 3 --tsv --cache "$scratch/index"
check index_bench 3.0 8 rebuild
check index_bench 3.0 8 S
check index_bench 0.6 8 N
run company_bench --sizes 10000 --runs 1 --tsv --cache "$scratch/company"
if [[ -x "$bin/startup_bench" ]]; then
  # Its lines: name, median own share, lowest, highest, the floor's median.
  run startup_bench --runs 21 --tsv --dir "$scratch/startup"
  for program in davuzare vatclose; do
    if ! awk -F'\t' -v program="$program" '
        $1 == program { seen = 1
          printf "  %-14s %8s %-8s %10.4f (at most 0.004)\n", "startup_bench", "", program, $2
          if ($2 + 0 > 0.004) bad = 1 }
        END { exit (bad || !seen) }' "$scratch/startup_bench.tsv"; then
      echo "bench_guard: $program starts in more than 4 ms of its own, or no figure" >&2
      failed=1
    fi
  done
fi
exit $failed
