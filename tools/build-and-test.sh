#!/usr/bin/env bash
# Builds the library and runs the whole test suite.
#   tools/build-and-test.sh              Release build in build/
#   tools/build-and-test.sh --sanitize   address and undefined-behaviour sanitizers in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-sanitize
  config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_SANITIZE=ON -DOXK_BUILD_BENCH=OFF)
  select=(-E Slow)
else
  dir=build
  config=(-DCMAKE_BUILD_TYPE=Release)
  select=()
fi

cmake -S . -B "$dir" -G Ninja "${config[@]}"
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${select[@]}"
