// The operators of expressions on values, and the checks and conversions
// that the functions share with them.
#pragma once

#include "lexer.hpp"
#include "value.hpp"

#include <cstdint>
#include <string>

namespace oxkcalc {

// The largest integer record the library can hold, in limbs.
constexpr std::uint64_t max_record_limbs = 134217727;

// Refuse a result of more limbs, or of about this many bits, than a record
// can hold, before the library would abort.
void check_limbs(std::uint64_t limbs, int column);
void check_bits(double bits, int column);
// Refuse a float whose exponent is beyond max_float_exponent.
void check_float(const Float& f, int column);

// The largest float exponent the calculator allows, in limbs (about 10^646
// million): beyond it the decimal exponent of a float's text could pass 32
// bits, and no product or quotient of two floats in range can pass the
// library's exponent.
constexpr xk_exponent_t max_float_exponent = xk_exponent_t(1) << 26;

// A number token: an integer through the library's base-0 reader, or, with a
// point or a decimal exponent, a float of float_bits bits.
Value literal(const std::string& text, int column, xk_bitcount_t float_bits);
Integer from_u64(std::uint64_t v);
// log2 |z| for z != 0.
double log2_abs(const Integer& z);

// a ** b for b >= 0, and n! for n >= 0.
Integer power(const Integer& a, const Integer& b, int column);
Integer factorial(const Integer& n, int column);

// The integer a value is; a fraction, a float or a list is an error.
const Integer& as_integer(const Value& v, int column);
// Any number as a rational, exactly.
Rational to_rational(const Value& v, int column);
// Any number as a float of that many bits, truncated toward zero.
Float to_float(const Value& v, xk_bitcount_t bits, int column);
// A canonical rational as a value: an integer when its denominator is 1.
Value simplest(Rational q);
// -1, 0 or 1 as a < b, a = b, a > b, for any numbers, exactly.
int compare(const Value& a, const Value& b, int column);

// a op b and op a. '/' and negative powers of integers give fractions or
// floats as the mode says; otherwise '/' truncates. With a float among the
// operands, + - * / ** are float operations at the mode's precision; else,
// with a fraction among them, they are exact. The comparisons are exact
// for every pair, and the other operators want integers.
Value binary_value(Tok op, const Value& a, const Value& b, int column, const Mode& mode);
Value unary_value(Tok op, const Value& a, int column);

}  // namespace oxkcalc
