// Exact digit expansions of positive rationals in a base 2..62, by long
// division one digit at a time: slow and obviously right, the reference of
// the float text conversions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/reference.hpp"

namespace ref {

// The first count digits (values 0..base-1) of num/den in the base,
// truncated, and x with base^(x-1) <= num/den < base^x. num and den are
// normalised and non-zero.
std::vector<unsigned char> fraction_digits(Limbs num, Limbs den, int base, size_t count, int64_t &x);

// The digits and exponent that a text conversion rounding once, half up, at
// n digits gives from the first n + 1 exact digits: the first n, plus one
// in the last place when digit n is at least base/2 (carrying, so that a
// run of base - 1 digits turns into a 1 one place higher), without trailing
// zeros. x is updated with the carry.
std::vector<unsigned char> rounded_digits(std::vector<unsigned char> digits, size_t n, int base, int64_t &x);

// Digit values through the alphabet of an output base of the library:
// lower case for 2..36, upper case for -2..-36, "0-9A-Za-z" for 37..62.
std::string digit_text(const std::vector<unsigned char> &digits, int base);

}  // namespace ref
