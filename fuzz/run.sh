#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for about a minute on a
# seed corpus: the input reader on the example inputs and the test decks, the
# plate data file input on the example plate data files.
#   fuzz/run.sh [seconds]   (default 60, per target)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-60}"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKARVO_FUZZ=ON -DKARVO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target reader_fuzz plate_fuzz >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# run_target NAME PATTERN DIR...: fuzzes NAME on the files matching PATTERN.
# The fuzzer's progress goes to a log; its final statistics, or on a finding
# the end of the log with the report, are printed.
run_target() {
  local name="$1" pattern="$2"
  shift 2
  local corpus="$build/${name%_fuzz}_corpus" log="$build/$name.log"
  mkdir -p "$corpus"
  find "$@" -type f -name "$pattern" -exec cp {} "$corpus/" \;
  if "$build/fuzz/$name" -max_total_time="$secs" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::)' "$log"
    echo "$name: no crash, hang or out-of-bounds access"
  else
    tail -n 80 "$log"
    echo "$name: FAILED (log: $log)"
    exit 1
  fi
}

run_target reader_fuzz '*.inp' "$root/examples" "$root/tests/decks"
run_target plate_fuzz '*.pdt' "$root/examples"
