#!/usr/bin/env bash
# Installs, from the Debian registry, whatever the build and the tests need
# that this machine lacks. Does nothing when everything is present.
#   tools/install-deps.sh          the native x86-64 build
#   tools/install-deps.sh --m32    also the 32-bit x86 build: the multilib
#                                  compiler and the GoogleTest sources
#   tools/install-deps.sh --fuzz   also clang, for the fuzz targets
set -euo pipefail

m32=0
extra=()
case "${1:-}" in
  "") ;;
  --m32) m32=1 ;;
  --fuzz) command -v clang++ >/dev/null || extra+=(clang) ;;
  *) echo "usage: $0 [--m32 | --fuzz]" >&2; exit 2 ;;
esac

need=("${extra[@]}")
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v nm >/dev/null || need+=(binutils)
command -v pkg-config >/dev/null || need+=(pkg-config)
[[ -f /usr/include/gtest/gtest.h ]] || need+=(libgtest-dev)
[[ -f /usr/include/benchmark/benchmark.h ]] || need+=(libbenchmark-dev)
# Line editing and history for the calculator at a terminal.
[[ -f /usr/include/histedit.h ]] || need+=(libedit-dev)
# The tests of the C++ layer's fmt formatters (the layer itself needs no fmt).
[[ -f /usr/include/fmt/format.h ]] || need+=(libfmt-dev)
# The secret-taint check runs under valgrind's memcheck with its client requests.
command -v valgrind >/dev/null && [[ -f /usr/include/valgrind/memcheck.h ]] || need+=(valgrind)

# The 32-bit build compiles GoogleTest from the sources the package ships, and
# needs a compiler that can link a C++ program with -m32.
m32_links() {
  local out
  out=$(mktemp)
  if command -v g++ >/dev/null &&
    printf '#include <cstdio>\nint main() { std::puts(""); }\n' |
    g++ -m32 -x c++ - -o "$out" 2>/dev/null; then
    rm -f "$out"
    return 0
  fi
  rm -f "$out"
  return 1
}
if ((m32)); then
  [[ -f /usr/src/googletest/CMakeLists.txt ]] || need+=(googletest)
  m32_links || need+=(gcc-multilib g++-multilib)
fi

if ((${#need[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  echo "installing: ${need[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if ((m32)) && ! m32_links; then
  echo "g++ -m32 still cannot link a C++ program" >&2
  exit 1
fi
