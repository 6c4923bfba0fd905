#!/usr/bin/env bash
# Installs the Release build to a temporary prefix, moves the installed tree,
# and from outside the source tree builds and runs what a user would: a C
# program through pkg-config (shared and static), a C++ and a C-only CMake
# project through find_package(Oxken) (shared and static), a program on the
# C++ layer (oxken.hpp, and oxken_fmt.hpp where fmt is installed) through
# both, and the installed calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target oxken oxken_static oxkcalc

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install build --prefix "$work/staged" >/dev/null
# The package must not depend on where it was installed.
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
cd "$work"

cat >first.c <<'C'
#include <stdio.h>
#include <oxken.h>

int main(void) {
  xkz_rec a;
  char buf[64];
  __oxkz_init(&a);
  __oxkz_set_str(&a, "340282366920938463463374607431768211455", 10); /* 2^128 - 1 */
  __oxkz_add_ui(&a, &a, 1);
  puts(__oxkz_get_str(buf, 16, &a));
  __oxkz_clear(&a);
  return 0;
}
C
expected=100000000000000000000000000000000

export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name oxken.pc)")
cc first.c $(pkg-config --cflags --libs oxken) -o first-shared
[[ $(LD_LIBRARY_PATH=$(pkg-config --variable=libdir oxken) ./first-shared) == "$expected" ]]
cc -static first.c $(pkg-config --cflags --libs --static oxken) -o first-static
[[ $(./first-static) == "$expected" ]]
echo "pkg-config: shared and static C programs run"

for lang in C CXX; do
  for kind in oxken oxken_static; do
    dir=cmake-$lang-$kind
    mkdir -p "$dir"
    if [[ $lang == C ]]; then cp first.c "$dir/main.c"; main=main.c; else cp first.c "$dir/main.cpp"; main=main.cpp; fi
    cat >"$dir/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.20)
project(consumer LANGUAGES $lang)
find_package(Oxken REQUIRED)
add_executable(first $main)
target_link_libraries(first PRIVATE Oxken::$kind)
CM
    cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$dir/build" >/dev/null
    [[ $(LD_LIBRARY_PATH=$(pkg-config --variable=libdir oxken) "$dir/build/first") == "$expected" ]]
    echo "find_package: $lang project with Oxken::$kind runs"
  done
done

# The C++ layer: the installed headers alone, over the installed library.
cp "$src/examples/factorial.cpp" layer.cpp
fmt_flags=()
if [[ -f /usr/include/fmt/format.h ]]; then
  cat >layer_fmt.cpp <<'CXX'
#define FMT_HEADER_ONLY
#include <oxken_fmt.hpp>

int main() {
  using namespace oxk::literals;
  fmt::print("{:#x}\n", 0xFFFF'FFFF'FFFF'FFFF'FFFF_z + 1);
}
CXX
fi
factorial30=265252859812191058636308480000000
c++ -std=c++20 layer.cpp $(pkg-config --cflags --libs oxken) -o layer-shared
[[ $(LD_LIBRARY_PATH=$(pkg-config --variable=libdir oxken) ./layer-shared 30) == "$factorial30" ]]
c++ -std=c++20 -static layer.cpp $(pkg-config --cflags --libs --static oxken) -o layer-static
[[ $(./layer-static 30) == "$factorial30" ]]
echo "pkg-config: shared and static C++-layer programs run"
for kind in oxken oxken_static; do
  dir=cmake-layer-$kind
  mkdir -p "$dir"
  cp layer.cpp "$dir/main.cpp"
  if [[ -f layer_fmt.cpp ]]; then cp layer_fmt.cpp "$dir/fmt.cpp"; fi
  cat >"$dir/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.20)
project(consumer LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Oxken REQUIRED)
add_executable(layer main.cpp)
target_link_libraries(layer PRIVATE Oxken::$kind)
if(EXISTS \${CMAKE_SOURCE_DIR}/fmt.cpp)
  add_executable(layer_fmt fmt.cpp)
  target_link_libraries(layer_fmt PRIVATE Oxken::$kind)
endif()
CM
  cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$dir/build" >/dev/null
  libdir=$(pkg-config --variable=libdir oxken)
  [[ $(LD_LIBRARY_PATH=$libdir "$dir/build/layer" 30) == "$factorial30" ]]
  if [[ -f layer_fmt.cpp ]]; then
    [[ $(LD_LIBRARY_PATH=$libdir "$dir/build/layer_fmt") == 0x100000000000000000000 ]]
  fi
  echo "find_package: C++-layer project with Oxken::$kind runs"
done

[[ $("$prefix/bin/oxkcalc" '(1 << 128) - 1') == 340282366920938463463374607431768211455 ]]
echo "the installed oxkcalc finds its library"
cd "$src"
