// fmt::formatter for the C++ layer's number types, with the format specs of
// std::format for integers: [[fill]align][sign][#][0][width][type], type one
// of b B o d x X. A rational prints as numerator/denominator (the
// denominator only when it is not 1), the prefix once, before the numerator.
#ifndef OXKEN_FMT_HPP
#define OXKEN_FMT_HPP

#include <fmt/format.h>

#include "oxken.hpp"

template <>
struct fmt::formatter<oxk::Integer> : oxk::detail::Formatter<oxk::Integer, fmt::format_error> {};
template <>
struct fmt::formatter<oxk::Rational> : oxk::detail::Formatter<oxk::Rational, fmt::format_error> {};
template <>
struct fmt::formatter<oxk::Float> : oxk::detail::Formatter<oxk::Float, fmt::format_error> {};

#endif  // OXKEN_FMT_HPP
