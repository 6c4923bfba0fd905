#!/usr/bin/env bash
# Builds the library and runs the whole test suite.
#   tools/build-and-test.sh              Release build in build/
#   tools/build-and-test.sh --sanitize   address and undefined-behaviour sanitizers in build-sanitize/
#   tools/build-and-test.sh --sanitize-portable
#                                        the same on the portable kernel bodies only, in
#                                        build-sanitize-portable/ (the sanitizers cannot see
#                                        inside the inline-asm bodies)
#   tools/build-and-test.sh --m32        32-bit x86 Release build in build-m32/ (portable kernels,
#                                        GoogleTest built from source, no benchmarks)
#   tools/build-and-test.sh --taint-portable
#                                        only the secret-taint check under valgrind, on a Release
#                                        build of the portable kernel bodies in build-taint-portable/
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
target=()
case "$mode" in
  "")
    tools/install-deps.sh
    dir=build
    config=(-DCMAKE_BUILD_TYPE=Release)
    select=()
    ;;
  --sanitize)
    tools/install-deps.sh
    dir=build-sanitize
    config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_SANITIZE=ON -DOXK_BUILD_BENCH=OFF)
    select=(-E Slow)
    ;;
  --sanitize-portable)
    tools/install-deps.sh
    dir=build-sanitize-portable
    config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_SANITIZE=ON -DOXK_PORTABLE_ONLY=ON -DOXK_BUILD_BENCH=OFF)
    select=(-E Slow)
    ;;
  --m32)
    tools/install-deps.sh --m32
    dir=build-m32
    config=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i386.cmake" -DCMAKE_BUILD_TYPE=Release
      -DOXK_BUILD_BENCH=OFF)
    select=()
    ;;
  --taint-portable)
    tools/install-deps.sh
    dir=build-taint-portable
    config=(-DCMAKE_BUILD_TYPE=Release -DOXK_PORTABLE_ONLY=ON -DOXK_BUILD_BENCH=OFF)
    select=(-R '^Taint\.')
    target=(--target oxken_powm_sec_taint)
    ;;
  *)
    echo "usage: $0 [--sanitize | --sanitize-portable | --m32 | --taint-portable]" >&2
    exit 2
    ;;
esac

cmake -S . -B "$dir" -G Ninja "${config[@]}"
cmake --build "$dir" "${target[@]}"
if [[ "$mode" == --m32 ]]; then
  # The toolchain took effect: the library is a 32-bit x86 object.
  readelf -h "$dir/liboxken.so" | grep -Eq 'Class:[[:space:]]+ELF32' &&
    readelf -h "$dir/liboxken.so" | grep -Eq 'Machine:[[:space:]]+Intel 80386' || {
    echo "$dir/liboxken.so is not a 32-bit x86 library" >&2
    exit 1
  }
fi
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${select[@]}"
if [[ "$mode" == --taint-portable ]]; then
  # The check must have run, not been left out for want of valgrind.
  ctest --test-dir "$dir" -N -R '^Taint\.' | grep -q 'Total Tests: 2'
fi
