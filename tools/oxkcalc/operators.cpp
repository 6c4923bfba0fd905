// The operators on values: integers through the library's integer
// functions, fractions through its rational functions, floats through its
// float functions. Every operation that the library would abort on (a zero
// divisor, a result beyond the largest integer record) is refused with an
// error first, and so is a float beyond the exponent range.
#include "operators.hpp"

#include "error.hpp"

#include <algorithm>
#include <cmath>

namespace oxkcalc {

void check_limbs(std::uint64_t limbs, int column) {
  if (limbs > max_record_limbs) throw CalcError(column, "result too large");
}

// Refuses a result of about this many bits before the library would abort.
void check_bits(double bits, int column) {
  if (!(bits / 32 + 2 <= static_cast<double>(max_record_limbs)))
    throw CalcError(column, "result too large");
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether text is a decimal float: DIGITS [. DIGITS] [(e|E) [+|-] DIGITS]
// with a digit on some side of the point and a point or an exponent. The
// exponent's magnitude, cut at 10^10, goes to exponent.
bool float_syntax(const std::string& text, std::int64_t& exponent) {
  std::size_t i = 0, digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  bool point = i < text.size() && text[i] == '.';
  if (point)
    for (++i; i < text.size() && is_digit(text[i]); ++i) ++digits;
  exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    for (; i < text.size() && is_digit(text[i]); ++i)
      exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 10000000000);
  } else if (!point) {
    return false;
  }
  return digits > 0 && i == text.size();
}

}  // namespace

void check_float(const Float& f, int column) {
  xk_exponent_t e = f.exponent();
  if (e > max_float_exponent || e < -max_float_exponent)
    throw CalcError(column, "float exponent out of range");
}

Value literal(const std::string& text, int column, xk_bitcount_t float_bits) {
  // The lexer delimited the token; the library reads the prefix and digits.
  // A bare prefix is a malformed number here even though it reads as 0.
  bool prefix = text.size() >= 2 && text[0] == '0' &&
                (text[1] == 'x' || text[1] == 'X' || text[1] == 'b' || text[1] == 'B');
  if (!prefix && text.find_first_of(".eE") != std::string::npos) {
    std::int64_t exponent = 0;
    if (!float_syntax(text, exponent)) throw CalcError(column, "malformed number '" + text + "'");
    // 10^(10^9) is far beyond the range whatever the digits before it.
    if (exponent > 1000000000) throw CalcError(column, "float exponent out of range");
    Float f(float_bits);
    __oxkf_set_str(f.get(), text.c_str(), 10);
    check_float(f, column);
    return f;
  }
  // At most 4 bits per character (hexadecimal), plus the record's spare limbs.
  check_limbs(text.size() / 8 + 2, column);
  Integer z;
  if ((prefix && text.size() == 2) || __oxkz_set_str(z.get(), text.c_str(), 0) != 0)
    throw CalcError(column, "malformed number '" + text + "'");
  return z;
}

Integer from_u64(std::uint64_t v) {
  Integer r;
  __oxkz_set_ui(r.get(), static_cast<xk_ulong_t>(v >> 32));
  __oxkz_mul_2exp(r.get(), r.get(), 32);
  __oxkz_add_ui(r.get(), r.get(), static_cast<xk_ulong_t>(v));
  return r;
}

// log2 |z| for z != 0, from the library's mantissa and exponent.
double log2_abs(const Integer& z) {
  xk_slong_t exp = 0;
  double mantissa = __oxkz_get_d_2exp(&exp, z.get());
  return static_cast<double>(exp) + std::log2(std::fabs(mantissa));
}

// a ** b. The bases 0, 1 and -1 take any exponent; for the others the
// result has about b log2 |a| bits, refused when it cannot be held.
Integer power(const Integer& a, const Integer& b, int column) {
  if (b.sign() < 0)
    throw CalcError(column, "negative exponent (--mode=rat gives a fraction, --mode=float a float)");
  Integer r;
  if (__oxkz_cmpabs_ui(a.get(), 1) <= 0) {
    bool odd = __oxkz_tstbit(b.get(), 0) != 0;
    __oxkz_set_si(r.get(), a.sign() == 0 ? b.sign() == 0 : a.sign() > 0 || odd ? a.sign() : 1);
    return r;
  }
  if (b.limbs() > 1) throw CalcError(column, "result too large");
  xk_ulong_t e = __oxkz_get_ui(b.get());
  check_bits(log2_abs(a) * e, column);
  __oxkz_pow_ui(r.get(), a.get(), e);
  return r;
}

// n!, which has log2(n!) = lgamma(n + 1) / ln 2 bits.
Integer factorial(const Integer& n, int column) {
  if (n.sign() < 0) throw CalcError(column, "factorial of a negative number");
  if (n.limbs() > 1) throw CalcError(column, "result too large");
  xk_ulong_t k = __oxkz_get_ui(n.get());
  check_bits(std::lgamma(static_cast<double>(k) + 1) / std::log(2.0), column);
  Integer r;
  __oxkz_fac_ui(r.get(), k);
  return r;
}

namespace {

// Whether a comparison op holds for a three-way result c.
bool compares_true(Tok op, int c) {
  switch (op) {
    case Tok::EqEq: return c == 0;
    case Tok::Ne: return c != 0;
    case Tok::Lt: return c < 0;
    case Tok::Le: return c <= 0;
    case Tok::Gt: return c > 0;
    default: return c >= 0;
  }
}

// The count of a shift: at most the largest bit count, never negative.
// Returns false when the count does not fit 32 bits.
bool shift_count(const Integer& b, xk_bitcount_t& count, int column) {
  if (b.sign() < 0) throw CalcError(column, "negative shift count");
  if (b.limbs() > 1) return false;
  count = __oxkz_get_ui(b.get());
  return true;
}

Integer integer_op(Tok op, const Integer& a, const Integer& b, int column) {
  Integer r;
  std::uint64_t an = a.limbs(), bn = b.limbs();
  switch (op) {
    case Tok::Plus:
      check_limbs(std::max(an, bn) + 1, column);
      __oxkz_add(r.get(), a.get(), b.get());
      break;
    case Tok::Minus:
      check_limbs(std::max(an, bn) + 1, column);
      __oxkz_sub(r.get(), a.get(), b.get());
      break;
    case Tok::Star:
      check_limbs(an + bn, column);
      __oxkz_mul(r.get(), a.get(), b.get());
      break;
    case Tok::Slash:
      if (b.sign() == 0) throw CalcError(column, "division by zero");
      __oxkz_tdiv_q(r.get(), a.get(), b.get());
      break;
    case Tok::Percent:
      if (b.sign() == 0) throw CalcError(column, "remainder by zero");
      __oxkz_tdiv_r(r.get(), a.get(), b.get());
      break;
    case Tok::Power:
      return power(a, b, column);
    case Tok::Shl: {
      xk_bitcount_t count = 0;
      bool fits = shift_count(b, count, column);
      if (a.sign() == 0) break;
      if (!fits) throw CalcError(column, "result too large");
      check_limbs(an + count / 32 + 1, column);
      __oxkz_mul_2exp(r.get(), a.get(), count);
      break;
    }
    case Tok::Shr: {
      // Floor division by 2^count: beyond the operand's bits the answer is
      // 0 or -1, which the operand's own bit length already gives.
      xk_bitcount_t count = 0;
      bool fits = shift_count(b, count, column);
      std::uint64_t bits = 32 * an;
      if (!fits || count > bits) count = static_cast<xk_bitcount_t>(bits);
      __oxkz_fdiv_q_2exp(r.get(), a.get(), count);
      break;
    }
    case Tok::Amp:
      check_limbs(std::max(an, bn) + 1, column);
      __oxkz_and(r.get(), a.get(), b.get());
      break;
    case Tok::Pipe:
      check_limbs(std::max(an, bn) + 1, column);
      __oxkz_ior(r.get(), a.get(), b.get());
      break;
    case Tok::Caret:
      check_limbs(std::max(an, bn) + 1, column);
      __oxkz_xor(r.get(), a.get(), b.get());
      break;
    case Tok::EqEq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge:
      __oxkz_set_ui(r.get(), compares_true(op, __oxkz_cmp(a.get(), b.get())));
      break;
    default:
      throw CalcError(column, "internal error: not a binary operator");
  }
  return r;
}

Integer integer_unary(Tok op, const Integer& a, int column) {
  Integer r;
  switch (op) {
    case Tok::Minus:
      __oxkz_neg(r.get(), a.get());
      break;
    case Tok::Plus:
      r = a;
      break;
    case Tok::Tilde:
      check_limbs(a.limbs() + 1, column);
      __oxkz_com(r.get(), a.get());
      break;
    case Tok::Bang:
      return factorial(a, column);
    default:
      throw CalcError(column, "internal error: not a unary operator");
  }
  return r;
}

bool is_fraction(const Value& v) { return std::holds_alternative<Rational>(v); }

constexpr const char* fraction_error = "this needs an integer, not a fraction (int(x) truncates one)";

// q ** e for an integer e: the parts, coprime, stay coprime; a negative e
// turns the fraction over.
Value rational_power(const Rational& q, const Integer& e, int column) {
  Integer ae;
  __oxkz_abs(ae.get(), e.get());
  Integer num, den;
  __oxkz_set(num.get(), q.num());
  __oxkz_set(den.get(), q.den());
  num = power(num, ae, column);
  den = power(den, ae, column);
  if (e.sign() < 0) {
    if (num.sign() == 0) throw CalcError(column, "division by zero");
    std::swap(num, den);
    if (den.sign() < 0) {
      __oxkz_neg(num.get(), num.get());
      __oxkz_neg(den.get(), den.get());
    }
  }
  Rational r;
  __oxkq_set_num(r.get(), num.get());
  __oxkq_set_den(r.get(), den.get());
  return simplest(std::move(r));
}

Value rational_op(Tok op, const Value& av, const Value& bv, int column) {
  if (op == Tok::Power) {
    if (is_fraction(bv)) throw CalcError(column, "the exponent must be an integer");
    return rational_power(to_rational(av, column), as_integer(bv, column), column);
  }
  Rational a = to_rational(av, column), b = to_rational(bv, column), r;
  // Each part of a sum, difference, product or quotient has at most the
  // limbs of all four parts.
  if (op == Tok::Plus || op == Tok::Minus || op == Tok::Star || op == Tok::Slash)
    check_limbs(a.limbs() + b.limbs() + 1, column);
  switch (op) {
    case Tok::Plus:
      __oxkq_add(r.get(), a.get(), b.get());
      break;
    case Tok::Minus:
      __oxkq_sub(r.get(), a.get(), b.get());
      break;
    case Tok::Star:
      __oxkq_mul(r.get(), a.get(), b.get());
      break;
    case Tok::Slash:
      if (__oxkz_size(b.num()) == 0) throw CalcError(column, "division by zero");
      __oxkq_div(r.get(), a.get(), b.get());
      break;
    case Tok::EqEq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge: {
      Integer truth;
      __oxkz_set_ui(truth.get(), compares_true(op, __oxkq_cmp(a.get(), b.get())));
      return truth;
    }
    default:
      throw CalcError(column, fraction_error);
  }
  return simplest(std::move(r));
}

bool is_float(const Value& v) { return std::holds_alternative<Float>(v); }

constexpr const char* float_error = "this needs an integer, not a float (int(x) truncates one)";

// A float that holds limbs limbs exactly: its precision p is limbs + 2
// and its block p + 1 limbs, which must fit a record.
Float float_of_limbs(std::uint64_t limbs, int column) {
  check_limbs(limbs + 3, column);
  return Float(32 * static_cast<xk_bitcount_t>(limbs + 1));
}

// The integer z as a float exactly.
Float exact_float(const xkz_rec* z, int column) {
  Float f = float_of_limbs(__oxkz_size(z), column);
  __oxkf_set_z(f.get(), z);
  return f;
}

// -1, 0 or 1 as f < x, f = x, f > x, exactly. For x = n/d (d > 0, d = 1
// for an integer) that is the sign of f d - n, where f d is exact at the
// precision of the limbs of f and d together.
int compare_float(const Float& f, const Value& x, int column) {
  if (const auto* g = std::get_if<Float>(&x)) return __oxkf_cmp(f.get(), g->get());
  Rational q = to_rational(x, column);
  const Float* left = &f;
  Float product(32);
  if (__oxkz_cmp_ui(q.den(), 1) != 0) {
    product = float_of_limbs(f.limbs() + __oxkz_size(q.den()), column);
    __oxkf_mul(product.get(), f.get(), exact_float(q.den(), column).get());
    left = &product;
  }
  int c = __oxkf_cmp(left->get(), exact_float(q.num(), column).get());
  return (c > 0) - (c < 0);
}

// The exponent of x ** y as an integer: y itself, or a float y that is one.
Integer float_exponent(const Value& y, int column) {
  constexpr const char* error = "a float power needs an integer exponent";
  if (const auto* f = std::get_if<Float>(&y)) {
    if (!__oxkf_integer_p(f->get())) throw CalcError(column, error);
    Integer e;
    __oxkz_set_f(e.get(), f->get());
    return e;
  }
  if (is_fraction(y)) throw CalcError(column, error);
  return as_integer(y, column);
}

// x ** e by the library's binary powering, and its reciprocal for e < 0.
// The result's exponent, about e log2 |x| / 32 limbs, is checked first.
Float float_power(const Float& x, const Integer& e, xk_bitcount_t bits, int column) {
  Float r(bits);
  __oxkf_abs(r.get(), x.get());
  if (e.sign() == 0 || __oxkf_cmp_ui(r.get(), 1) == 0) {
    // x**0 = 1, 0.0**0 included; (+-1)**e = +-1 by the parity of e.
    bool negative = x.sign() < 0 && __oxkz_tstbit(e.get(), 0) != 0;
    __oxkf_set_si(r.get(), negative ? -1 : 1);
    return r;
  }
  if (x.sign() == 0) {
    if (e.sign() < 0) throw CalcError(column, "division by zero");
    return r;
  }
  if (e.limbs() > 1)
    throw CalcError(column, "the exponent of a float power must be below 2**32 in magnitude");
  Integer ae;
  __oxkz_abs(ae.get(), e.get());
  xk_ulong_t n = __oxkz_get_ui(ae.get());
  xk_slong_t exp2 = 0;
  double mantissa = __oxkf_get_d_2exp(&exp2, x.get());
  double log2_x = std::log2(mantissa) + exp2;
  if (std::fabs(log2_x * n) / 32 > max_float_exponent - 1)
    throw CalcError(column, "float exponent out of range");
  __oxkf_pow_ui(r.get(), x.get(), n);
  if (e.sign() < 0) __oxkf_ui_div(r.get(), 1, r.get());
  check_float(r, column);
  return r;
}

Value float_op(Tok op, const Value& av, const Value& bv, int column, xk_bitcount_t bits) {
  switch (op) {
    case Tok::Power:
      return float_power(to_float(av, bits, column), float_exponent(bv, column), bits, column);
    case Tok::EqEq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge: {
      Integer truth;
      __oxkz_set_ui(truth.get(), compares_true(op, compare(av, bv, column)));
      return truth;
    }
    case Tok::Plus: case Tok::Minus: case Tok::Star: case Tok::Slash:
      break;
    default:
      // A list among the operands is the first error, as for integers.
      for (const Value* v : {&av, &bv})
        if (std::holds_alternative<Tuple>(*v)) as_integer(*v, column);
      throw CalcError(column, float_error);
  }
  Float a = to_float(av, bits, column), b = to_float(bv, bits, column), r(bits);
  switch (op) {
    case Tok::Plus:
      __oxkf_add(r.get(), a.get(), b.get());
      break;
    case Tok::Minus:
      __oxkf_sub(r.get(), a.get(), b.get());
      break;
    case Tok::Star:
      __oxkf_mul(r.get(), a.get(), b.get());
      break;
    default:
      if (b.sign() == 0) throw CalcError(column, "division by zero");
      __oxkf_div(r.get(), a.get(), b.get());
      break;
  }
  check_float(r, column);
  return r;
}

}  // namespace

const Integer& as_integer(const Value& v, int column) {
  if (const auto* z = std::get_if<Integer>(&v)) return *z;
  if (is_fraction(v)) throw CalcError(column, fraction_error);
  if (is_float(v)) throw CalcError(column, float_error);
  throw CalcError(column, "a list of values is no operand");
}

Rational to_rational(const Value& v, int column) {
  if (const auto* q = std::get_if<Rational>(&v)) return *q;
  Rational q;
  if (const auto* f = std::get_if<Float>(&v)) {
    // The exact value m 2^(32 (exp - size)) has the mantissa's limbs and
    // at most |exp| more, in its numerator or its denominator.
    check_limbs(f->limbs() + static_cast<std::uint64_t>(std::abs(f->exponent())) + 1, column);
    __oxkq_set_f(q.get(), f->get());
    return q;
  }
  __oxkq_set_z(q.get(), as_integer(v, column).get());
  return q;
}

Float to_float(const Value& v, xk_bitcount_t bits, int column) {
  Float f(bits);
  if (const auto* g = std::get_if<Float>(&v))
    __oxkf_set(f.get(), g->get());
  else if (const auto* q = std::get_if<Rational>(&v))
    __oxkf_set_q(f.get(), q->get());
  else
    __oxkf_set_z(f.get(), as_integer(v, column).get());
  check_float(f, column);
  return f;
}

Value simplest(Rational q) {
  if (__oxkz_cmp_ui(q.den(), 1) != 0) return q;
  Integer z;
  __oxkz_swap(z.get(), q.num());
  return z;
}

int compare(const Value& a, const Value& b, int column) {
  if (const auto* f = std::get_if<Float>(&a)) return compare_float(*f, b, column);
  if (const auto* f = std::get_if<Float>(&b)) return -compare_float(*f, a, column);
  if (!is_fraction(a) && !is_fraction(b))
    return __oxkz_cmp(as_integer(a, column).get(), as_integer(b, column).get());
  int c = __oxkq_cmp(to_rational(a, column).get(), to_rational(b, column).get());
  return (c > 0) - (c < 0);
}

Value binary_value(Tok op, const Value& a, const Value& b, int column, const Mode& mode) {
  if (is_float(a) || is_float(b)) return float_op(op, a, b, column, mode.float_bits);
  bool exact = is_fraction(a) || is_fraction(b);
  if (mode.division != Mode::Division::Truncating && !exact) {
    const Integer& y = as_integer(b, column);
    exact = op == Tok::Slash || (op == Tok::Power && y.sign() < 0);
    if (exact && mode.division == Mode::Division::Float)
      return float_op(op, a, b, column, mode.float_bits);
  }
  if (exact) return rational_op(op, a, b, column);
  return integer_op(op, as_integer(a, column), as_integer(b, column), column);
}

Value unary_value(Tok op, const Value& a, int column) {
  if (const auto* f = std::get_if<Float>(&a)) {
    if (op != Tok::Minus && op != Tok::Plus) throw CalcError(column, float_error);
    Float r(*f);
    if (op == Tok::Minus) __oxkf_neg(r.get(), r.get());
    return r;
  }
  if (const auto* q = std::get_if<Rational>(&a)) {
    if (op == Tok::Plus) return *q;
    Rational r;
    if (op != Tok::Minus) throw CalcError(column, fraction_error);
    __oxkq_neg(r.get(), q->get());
    return r;
  }
  return integer_unary(op, as_integer(a, column), column);
}
}  // namespace oxkcalc
