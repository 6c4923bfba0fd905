// Tables of the square-root and perfect-square units.
#pragma once

#include <cstdint>

#include "core/config.hpp"
#include "oxken.h"

namespace oxk {

// Entry i, for the top nine bits t = i + 128 of a limb a >= 2^30, is
// round(256·sqrt(512/(t + 1/2))): a 9-bit approximation of 2^8/sqrt(a/2^32).
OXK_HIDDEN extern const uint16_t invsqrttab[384];

}  // namespace oxk
