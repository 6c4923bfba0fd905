#!/usr/bin/env bash
# Runs the Release test programs (all but the Slow tests) under valgrind's
# memcheck, which sees inside the x86-64 inline-asm kernel bodies where the
# compiler's sanitizers do not. The suppression file tools/valgrind.supp is
# empty: any error memcheck reports fails the run.
#   tools/memcheck.sh [build directory, default build]
# The kernel tests, the longest program, run as two shards so that two cores
# share the work; every program's log goes to <build>/memcheck/.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir"
mkdir -p "$dir/memcheck"

# One line per job: log name, shard index, shard count, program, and tests
# left out beside the Slow ones. valgrind computes x87 long double at double
# precision, so the float test whose reference digits come from long double
# logarithms cannot run under it.
jobs=(
  "kernel-0 0 2 oxken_kernel_tests"
  "kernel-1 1 2 oxken_kernel_tests"
  "integer 0 1 oxken_integer_tests"
  "rational 0 1 oxken_rational_tests"
  "random 0 1 oxken_random_tests"
  "core 0 1 oxken_core_tests"
  "threads 0 1 oxken_threads_tests"
  "float 0 1 oxken_float_tests FloatGetStr.ExponentsFarFromZero"
  "format 0 1 oxken_format_tests"
)
run_job() {
  local name=$1 index=$2 count=$3 program=$4 skip=${5:+:$5}
  if GTEST_SHARD_INDEX=$index GTEST_TOTAL_SHARDS=$count \
    valgrind --tool=memcheck --error-exitcode=99 --suppressions=tools/valgrind.supp \
    "$DIR/tests/$program" --gtest_filter="-*Slow*$skip" >"$DIR/memcheck/$name.log" 2>&1; then
    echo "memcheck $name: clean"
  else
    echo "memcheck $name: FAILED (see $DIR/memcheck/$name.log)"
    grep -E '^==[0-9]+== (Invalid|Conditional|Use of uninit|Syscall param|Mismatched)|FAILED' -A8 \
      "$DIR/memcheck/$name.log" | head -60
    return 1
  fi
}
export -f run_job
export DIR=$dir
printf '%s\n' "${jobs[@]}" | xargs -P "$(nproc)" -L 1 bash -c 'run_job "$@"' _
