// Conversion through the library's text writers, which are subquadratic for
// long numbers; the summary and the digit count come from the full text,
// since the library's size in a base may be one digit too large.
#include "format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace oxkcalc {
namespace {

std::string integer_text(const xkz_rec* z, int base) {
  // The writer needs sizeinbase + 2 bytes: the digits, a sign and the NUL.
  std::vector<char> buf(__oxkz_sizeinbase(z, base) + 2);
  __oxkz_get_str(buf.data(), base, z);
  return std::string(buf.data());
}

// The significant digits D1 D2 ... Dn of |f| = 0.D1D2...Dn x base^exp,
// rounded once at the digit count of the format.
struct FloatDigits {
  std::string digits;
  std::int64_t exp;
};

FloatDigits float_digits(const Float& f, const OutputFormat& fmt) {
  std::size_t n = fmt.float_digits ? fmt.float_digits : digits_of_bits(fmt.float_bits, fmt.base);
  // get_str cuts a count beyond the digits of the record's precision to them.
  std::size_t most = digits_of_bits(__oxkf_get_prec(f.get()), fmt.base) + 3;
  std::vector<char> buf(std::min(n, most) + 2);
  xk_exponent_t exp = 0;
  __oxkf_get_str(buf.data(), &exp, fmt.base, n, f.get());
  return {std::string(buf.data() + (f.sign() < 0)), exp};
}

// Positional when the scientific exponent exp - 1 lies in [-6, 20]
// (0.000001 and 100000000000000000000.0 are the extremes), else D1.D2...Dn
// with that exponent after an "e" in base 10 or an "@" in the other bases
// (a power of the base, written in decimal). A float always shows a point
// or an exponent, so that it never reads as an integer.
std::string float_text(const Float& f, const OutputFormat& fmt) {
  if (f.sign() == 0) return "0.0";
  auto [digits, exp] = float_digits(f, fmt);
  std::string sign = f.sign() < 0 ? "-" : "";
  std::int64_t size = static_cast<std::int64_t>(digits.size());
  if (exp - 1 < -6 || exp - 1 > 20)
    return sign + digits.substr(0, 1) + (size > 1 ? "." + digits.substr(1) : "") +
           (fmt.base == 10 ? "e" : "@") + std::to_string(exp - 1);
  if (exp <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-exp), '0') + digits;
  if (exp >= size) return sign + digits + std::string(static_cast<std::size_t>(exp - size), '0') + ".0";
  auto point = static_cast<std::size_t>(exp);
  return sign + digits.substr(0, point) + "." + digits.substr(point);
}

std::string shorten(std::string text, const OutputFormat& fmt) {
  std::size_t sign = !text.empty() && text[0] == '-';
  std::size_t digits = text.size() - sign;
  if (fmt.count_digits) return std::to_string(digits);
  std::size_t edge = fmt.edge;
  if (edge == 0 || digits <= 2 * edge + 3) return text;
  return text.substr(0, sign + edge) + "..." + text.substr(text.size() - edge) + " (" +
         std::to_string(digits) + " digits)";
}

}  // namespace

std::size_t digits_of_bits(xk_bitcount_t bits, int base) {
  auto n = static_cast<std::size_t>(std::floor(bits / std::log2(static_cast<double>(base))));
  return std::max<std::size_t>(n, 1);
}

std::string format_value(const Value& v, const OutputFormat& fmt) {
  auto part = [&](const xkz_rec* z) { return shorten(integer_text(z, fmt.base), fmt); };
  if (const auto* z = std::get_if<Integer>(&v)) return part(z->get());
  if (const auto* f = std::get_if<Float>(&v)) {
    if (!fmt.count_digits) return float_text(*f, fmt);
    return std::to_string(f->sign() == 0 ? 1 : float_digits(*f, fmt).digits.size());
  }
  if (const auto* q = std::get_if<Rational>(&v)) return part(q->num()) + "/" + part(q->den());
  std::string text;
  for (const Integer& z : std::get<Tuple>(v).items) text += (text.empty() ? "" : ", ") + part(z.get());
  return text;
}

}  // namespace oxkcalc
