// The text of a result: in full in any base from 2 to 62, or, for long
// results, shortened to the first and last digits and the digit count, or
// only that count. A fraction prints as its numerator and denominator in
// that form, n/d; a list prints its items in turn, separated by ", ". A
// float prints its significant digits rounded once, with a point, and with
// an exponent when it is large or small (float_text).
#pragma once

#include "value.hpp"

#include <cstddef>
#include <string>

namespace oxkcalc {

struct OutputFormat {
  int base = 10;
  // 0: print in full. Otherwise a result of more than 2 * edge + 3 digits
  // prints as its first and last edge digits and its number of digits.
  std::size_t edge = 0;
  // Print only the number of digits (in the output base, without the sign).
  bool count_digits = false;
  // The significant digits of a float: float_digits, or 0 for as many as
  // float_bits bits give in the base.
  std::size_t float_digits = 0;
  xk_bitcount_t float_bits = 128;
};

// The digits that bits bits give in the base: floor(bits / log2(base)), at
// least 1.
std::size_t digits_of_bits(xk_bitcount_t bits, int base);

std::string format_value(const Value& v, const OutputFormat& fmt);

}  // namespace oxkcalc
