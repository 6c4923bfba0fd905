// Internal invariant checks: the unit name, the line and the condition text,
// then abort (see __oxk_assert_fail).
#pragma once

#include "oxken.h"

#if defined(__FILE_NAME__)
#define OXK_UNIT_NAME __FILE_NAME__
#else
#define OXK_UNIT_NAME __FILE__
#endif

#define OXK_ASSERT_ALWAYS(expr) \
  ((expr) ? static_cast<void>(0) : __oxk_assert_fail(OXK_UNIT_NAME, __LINE__, #expr))
