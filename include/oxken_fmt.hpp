// fmt::formatter for the C++ layer's number types, with the format specs of
// std::format for integers: [[fill]align][sign][#][0][width][type], type one
// of b B o d x X. A rational prints as numerator/denominator (the
// denominator only when it is not 1), the prefix once, before the numerator.
#ifndef OXKEN_FMT_HPP
#define OXKEN_FMT_HPP

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "oxken.hpp"

namespace oxk::detail {
template <class T>
struct FmtFormatter {
  FormatSpec spec;
  constexpr auto parse(fmt::format_parse_context &ctx) {
    auto r = parse_spec(ctx.begin(), ctx.end(), std::is_same_v<T, oxk::Float>);
    if (r.error) throw fmt::format_error(r.error);
    spec = r.spec;
    return r.end;
  }
  template <class Context>
  auto format(const T &x, Context &ctx) const {
    std::string s = detail::format(x, spec);
    return std::copy(s.begin(), s.end(), ctx.out());
  }
};
}  // namespace oxk::detail

template <>
struct fmt::formatter<oxk::Integer> : oxk::detail::FmtFormatter<oxk::Integer> {};
template <>
struct fmt::formatter<oxk::Rational> : oxk::detail::FmtFormatter<oxk::Rational> {};
template <>
struct fmt::formatter<oxk::Float> : oxk::detail::FmtFormatter<oxk::Float> {};

#endif  // OXKEN_FMT_HPP
