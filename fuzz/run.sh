#!/usr/bin/env bash
# Builds the reader fuzz target with clang and runs it for about a minute on a
# seed corpus made from the example inputs and the test decks.
#   fuzz/run.sh [seconds]   (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-60}"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKARVO_FUZZ=ON -DKARVO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target reader_fuzz >/dev/null
corpus="$build/reader_corpus"
mkdir -p "$corpus"
find "$root/examples" "$root/tests/decks" -type f -name '*.inp' -exec cp {} "$corpus/" \;
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# The fuzzer's progress goes to a log; its final statistics, or on a finding
# the end of the log with the report, are printed.
log="$build/reader_fuzz.log"
if "$build/fuzz/reader_fuzz" -max_total_time="$secs" -max_len=16384 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$corpus" >"$log" 2>&1; then
  grep -E '^(Done|stat::)' "$log"
  echo "reader fuzzing: no crash, hang or out-of-bounds access"
else
  tail -n 80 "$log"
  echo "reader fuzzing: FAILED (log: $log)"
  exit 1
fi
