# GoogleTest for the test suite: the installed package, or GoogleTest built
# from source with this build's compiler and flags when OXK_GTEST_SOURCE_DIR
# names its sources. A cross build (such as cmake/toolchain-i386.cmake) takes
# the sources the Debian googletest package ships, since the installed
# libraries are built for the host. Either way GTest::gtest and
# GTest::gtest_main exist afterwards.
if(CMAKE_CROSSCOMPILING)
  set(oxk_gtest_default_source /usr/src/googletest)
else()
  set(oxk_gtest_default_source "")
endif()
set(OXK_GTEST_SOURCE_DIR "${oxk_gtest_default_source}" CACHE PATH
  "GoogleTest sources to build instead of the installed package (empty: use the package)")

if(OXK_GTEST_SOURCE_DIR)
  if(NOT EXISTS ${OXK_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${OXK_GTEST_SOURCE_DIR} (tools/install-deps.sh --m32 installs them)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${OXK_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
