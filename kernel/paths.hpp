// The kernel bodies of this build.
//
// Every hot kernel has a portable body (32-bit limbs, 64-bit intermediates,
// any C++20 compiler) in `oxk::portable`. On 64-bit hosts it may also have a
// wide body in `oxk::wide` that works on two limbs at a time as one 64-bit
// word. Both take the same arguments and give bit-identical results, with the
// pass direction and overlap rules of the exported entry. `oxk::active` names
// the bodies the exported entries call; the tests run their tables through
// every body the build contains.
#pragma once

#include "core/config.hpp"
#include "oxken.h"

namespace oxk {
namespace portable {}
#if OXK_WIDE
namespace wide {}
namespace active = wide;
#else
namespace active = portable;
#endif
}  // namespace oxk

// Declares a group of kernel bodies in every namespace the build contains.
#if OXK_WIDE
#define OXK_DECLARE_KERNELS(...)     \
  namespace oxk {                    \
  namespace portable { __VA_ARGS__ } \
  namespace wide { __VA_ARGS__ }     \
  }
#else
#define OXK_DECLARE_KERNELS(...) \
  namespace oxk {                \
  namespace portable { __VA_ARGS__ } \
  }
#endif
