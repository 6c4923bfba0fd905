// The kernel bodies of this build, listed once for every test that runs its
// tables through each of them (see kernel/paths.hpp for how one is chosen).
//
// OXK_FOR_EACH_BODY(X, ...) expands X(ns, ...) for every body namespace
// oxk::ns the build contains; OXK_FOR_EACH_BASECASE_BODY adds the MULX/ADX
// bodies of the schoolbook product and square. OXK_BODIES_OF(name) is the
// braced list of {"ns", &oxk::ns::name} pairs of one kernel.
#pragma once

#include <cstdint>  // before the kernel headers: the build configuration tests UINTPTR_MAX

#include "kernel/mul_kernels.hpp"
#include "kernel/paths.hpp"

#if OXK_WIDE
#define OXK_FOR_EACH_BODY(X, ...) X(portable, __VA_ARGS__) X(wide, __VA_ARGS__)
#else
#define OXK_FOR_EACH_BODY(X, ...) X(portable, __VA_ARGS__)
#endif

#if OXK_ADX
#define OXK_FOR_EACH_BASECASE_BODY(X, ...) OXK_FOR_EACH_BODY(X, __VA_ARGS__) X(adx, __VA_ARGS__)
#else
#define OXK_FOR_EACH_BASECASE_BODY(X, ...) OXK_FOR_EACH_BODY(X, __VA_ARGS__)
#endif

#define OXK_BODY_OF(ns, name) {#ns, &oxk::ns::name},
#define OXK_BODIES_OF(name) \
  { OXK_FOR_EACH_BODY(OXK_BODY_OF, name) }
