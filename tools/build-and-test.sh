#!/usr/bin/env bash
# Builds the library and runs the whole test suite. Only the first, primary
# build runs the Slow tests (the largest operands); the check builds after it
# leave them out and compile their test programs at -O1 (OXK_QUICK_TESTS).
#   tools/build-and-test.sh              Release build in build/
#   tools/build-and-test.sh --sanitize   address and undefined-behaviour sanitizers in build-sanitize/
#   tools/build-and-test.sh --sanitize-portable
#                                        the same on the portable kernel bodies only, in
#                                        build-sanitize-portable/ (the sanitizers cannot see
#                                        inside the inline-asm bodies)
#   tools/build-and-test.sh --no-asm     Release build in build-no-asm/ without the x86-64 inline
#                                        assembly: the 64-bit-word C++ bodies other 64-bit hosts run
#   tools/build-and-test.sh --m32        32-bit x86 Release build in build-m32/ (portable kernels,
#                                        GoogleTest built from source, no benchmarks)
#   tools/build-and-test.sh --fuzz       every fuzz target for OXK_FUZZ_SECONDS (default 60) under the
#                                        sanitizers, built with clang in build-fuzz/ (fuzz/run-all.sh)
#   tools/build-and-test.sh --tsan       the threads test under ThreadSanitizer, in build-tsan/
#   tools/build-and-test.sh --memcheck   the Release tests but the Slow ones under valgrind's memcheck,
#                                        in build/ (tools/memcheck.sh)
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
    config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_SANITIZE=ON -DOXK_BUILD_BENCH=OFF -DOXK_QUICK_TESTS=ON)
    select=(-E Slow)
    ;;
  --sanitize-portable)
    tools/install-deps.sh
    dir=build-sanitize-portable
    config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_SANITIZE=ON -DOXK_PORTABLE_ONLY=ON -DOXK_BUILD_BENCH=OFF
      -DOXK_QUICK_TESTS=ON)
    select=(-E Slow)
    ;;
  --no-asm)
    tools/install-deps.sh
    dir=build-no-asm
    config=(-DCMAKE_BUILD_TYPE=Release -DOXK_NO_ASM=ON -DOXK_BUILD_BENCH=OFF -DOXK_QUICK_TESTS=ON)
    select=(-E Slow)
    ;;
  --m32)
    tools/install-deps.sh --m32
    dir=build-m32
    config=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i386.cmake" -DCMAKE_BUILD_TYPE=Release
      -DOXK_BUILD_BENCH=OFF -DOXK_QUICK_TESTS=ON)
    select=(-E Slow)
    ;;
  --fuzz)
    tools/install-deps.sh --fuzz
    exec fuzz/run-all.sh "${OXK_FUZZ_SECONDS:-60}" build-fuzz
    ;;
  --tsan)
    tools/install-deps.sh
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXK_TSAN=ON -DOXK_BUILD_BENCH=OFF
    cmake --build build-tsan --target oxken_threads_tests
    TSAN_OPTIONS=halt_on_error=1 exec build-tsan/tests/oxken_threads_tests
    ;;
  --memcheck)
    tools/install-deps.sh
    exec tools/memcheck.sh build
    ;;
  --taint-portable)
    tools/install-deps.sh
    dir=build-taint-portable
    config=(-DCMAKE_BUILD_TYPE=Release -DOXK_PORTABLE_ONLY=ON -DOXK_BUILD_BENCH=OFF)
    select=(-R '^Taint\.')
    target=(--target oxken_powm_sec_taint)
    ;;
  *)
    echo "usage: $0 [--sanitize | --sanitize-portable | --no-asm | --m32 | --taint-portable | --fuzz | --tsan | --memcheck]" >&2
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
# One short line a test (CTest pads each name to the longest one), failures
# in full.
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "${select[@]}" |
  sed -E '/^ +Start +[0-9]+: /d; s/ \.{3,} / /'
if [[ "$mode" == --taint-portable ]]; then
  # The check must have run, not been left out for want of valgrind.
  ctest --test-dir "$dir" -N -R '^Taint\.' | grep -q 'Total Tests: 2'
fi
