#!/usr/bin/env bash
# Runs every fuzz target for a while under the address and undefined-behaviour
# sanitizers, starting from the checked-in seeds in fuzz/corpus/<target>/.
#   fuzz/run-all.sh [seconds per target, default 600] [build directory, default build-fuzz]
# The build directory is configured with clang and -DOXK_FUZZ=ON if it is not
# yet. New inputs the fuzzer finds go to <build>/corpus/<target>/ (the seeds
# stay as they are); a crash or failed check stops that target, leaves the
# input as <build>/crash-* and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
dir=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_FUZZ=ON \
  -DOXK_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target oxken_fuzzers

status=0
for target in set_str inp_str inp_raw import arith float_set_str; do
  mkdir -p "$dir/corpus/$target"
  echo "-- $target: $seconds s"
  # Quiet but for the final statistics; -print_final_stats gives executions and coverage.
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus/$target" "fuzz/corpus/$target" \
    2>"$dir/$target.log"; then
    status=1
    tail -40 "$dir/$target.log"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)|^#[0-9]+.*DONE' "$dir/$target.log" || true
done
exit $status
