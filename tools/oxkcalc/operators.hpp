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

// A number token through the library's base-0 reader.
Integer literal(const std::string& text, int column);
Integer from_u64(std::uint64_t v);
// log2 |z| for z != 0.
double log2_abs(const Integer& z);

// a ** b for b >= 0, and n! for n >= 0.
Integer power(const Integer& a, const Integer& b, int column);
Integer factorial(const Integer& n, int column);

// The integer a value is; a fraction or a list is an error.
const Integer& as_integer(const Value& v, int column);
// Any integer or fraction as a rational.
Rational to_rational(const Value& v, int column);
// A canonical rational as a value: an integer when its denominator is 1.
Value simplest(Rational q);
// -1, 0 or 1 as a < b, a = b, a > b, for integers and fractions.
int compare(const Value& a, const Value& b, int column);

// a op b and op a. exact_division: '/' and negative powers of integers give
// fractions (--mode=rat); otherwise '/' truncates. With a fraction among the
// operands, + - * / ** and the comparisons are exact and the other
// operators are errors.
Value binary_value(Tok op, const Value& a, const Value& b, int column, bool exact_division);
Value unary_value(Tok op, const Value& a, int column);

}  // namespace oxkcalc
