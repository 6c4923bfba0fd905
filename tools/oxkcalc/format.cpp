// Conversion through the library's text writer, which is subquadratic for
// long numbers; the summary and the digit count come from the full text,
// since the library's size in a base may be one digit too large.
#include "format.hpp"

#include <vector>

namespace oxkcalc {
namespace {

std::string integer_text(const xkz_rec* z, int base) {
  // The writer needs sizeinbase + 2 bytes: the digits, a sign and the NUL.
  std::vector<char> buf(__oxkz_sizeinbase(z, base) + 2);
  __oxkz_get_str(buf.data(), base, z);
  return std::string(buf.data());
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

std::string format_value(const Value& v, const OutputFormat& fmt) {
  auto part = [&](const xkz_rec* z) { return shorten(integer_text(z, fmt.base), fmt); };
  if (const auto* z = std::get_if<Integer>(&v)) return part(z->get());
  if (const auto* q = std::get_if<Rational>(&v)) return part(q->num()) + "/" + part(q->den());
  std::string text;
  for (const Integer& z : std::get<Tuple>(v).items) text += (text.empty() ? "" : ", ") + part(z.get());
  return text;
}

}  // namespace oxkcalc
