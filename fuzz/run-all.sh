#!/usr/bin/env bash
# Runs every fuzz target for a while under the address and undefined-behaviour
# sanitizers, starting from the checked-in seeds in fuzz/corpus/<target>/.
#   fuzz/run-all.sh [seconds per target, default 600] [build directory, default build-fuzz]
# The build directory is configured with clang and -DOXK_FUZZ=ON if it is not
# yet. New inputs the fuzzer finds go to <build>/corpus/<target>/ (the seeds
# stay as they are); a crash or failed check stops that target, leaves the
# input as <build>/crash-* and makes the script fail. The targets run side
# by side, as many at once as there are cores.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
dir=${2:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_FUZZ=ON \
  -DOXK_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target oxken_fuzzers

# One target: its statistics, and on a failure the end of its log.
run_target() {
  local target=$1 log="$DIR/$1.log"
  mkdir -p "$DIR/corpus/$target"
  # Quiet but for the final statistics; -print_final_stats gives executions and coverage.
  # The sanitizer does not parse the formats handed to the C runtime: its own
  # parser stops the process on directives the C runtime prints as text.
  local ok=1
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:check_printf=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$DIR/fuzz/${target}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=4096 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$DIR/" "$DIR/corpus/$target" "fuzz/corpus/$target" \
    2>"$log" || ok=0
  # One block of output per target, whole, however the runs interleave.
  {
    echo "-- $target: $SECONDS_EACH s"
    ((ok)) || tail -40 "$log"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)|^#[0-9]+.*DONE' "$log" || true
  } | flock "$DIR/fuzz-output.lock" cat
  ((ok))
}
export -f run_target
export DIR=$dir SECONDS_EACH=$seconds

# The targets run side by side, one per core.
printf '%s\n' set_str inp_str inp_raw import arith float_set_str sscanf printf |
  xargs -P "$(nproc)" -I{} bash -c 'run_target {}'
