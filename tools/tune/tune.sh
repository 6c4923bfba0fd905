#!/usr/bin/env bash
# Measures the cut-offs of the x86-64 table on this machine and writes them
# into core/cutoffs_x86_64.hpp, in rounds: both sides of a choice call the
# smaller algorithms through the table they were built with, so each round
# rebuilds the tuner with the table the round before wrote, until a round
# changes nothing (at most OXK_TUNE_ROUNDS, default 3).
#   tools/tune/tune.sh [oxktune arguments, e.g. -v or the NAMEs to measure]
# OXK_TUNE_CPU=k runs the measurements pinned to processor k (recommended);
# OXK_TUNE_BUILD names the build folder (default build-tune).
set -euo pipefail
cd "$(dirname "$0")/../.."

rounds=${OXK_TUNE_ROUNDS:-3}
dir=${OXK_TUNE_BUILD:-build-tune}
table=core/cutoffs_x86_64.hpp
pin=()
if [[ -n "${OXK_TUNE_CPU:-}" ]]; then pin=(taskset -c "$OXK_TUNE_CPU"); fi

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOXK_BUILD_TESTS=OFF -DOXK_BUILD_BENCH=OFF >/dev/null
for ((round = 1; round <= rounds; round++)); do
  cmake --build "$dir" --target oxktune >/dev/null
  before=$(grep -v '^//   on ' "$table" | cksum)
  echo "== round $round"
  "${pin[@]}" "$dir/tools/tune/oxktune" --update "$table" "$@"
  if [[ "$(grep -v '^//   on ' "$table" | cksum)" == "$before" ]]; then
    echo "== the table held: done"
    exit 0
  fi
done
echo "== the table still moved in round $rounds; run again to go on"
