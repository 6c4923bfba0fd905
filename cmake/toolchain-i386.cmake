# 32-bit x86 (i686, ILP32: int, long and pointers 32 bits wide) with the host's
# GCC in -m32 mode. The multilib compiler comes from tools/install-deps.sh --m32.
#   cmake -S . -B build-m32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake
# The binaries run on the x86-64 host as they are. Pointers are 32 bits, so
# core/config.hpp leaves out the wide kernel bodies: this build runs the
# portable ones. The tests build GoogleTest from its sources (cmake/googletest.cmake),
# since the installed GoogleTest libraries are 64-bit.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
foreach(kind C CXX EXE_LINKER SHARED_LINKER MODULE_LINKER)
  set(CMAKE_${kind}_FLAGS_INIT "-m32")
endforeach()
