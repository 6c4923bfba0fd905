// The values the calculator computes with. An integer is an owning handle
// on a library record, and so are a rational and a float. A value is one of
// the kinds the calculator knows: an integer, a fraction (a rational in
// lowest terms whose denominator is above 1: every integral result is an
// integer), a float (binary, of the session's precision, truncated toward
// zero by every operation), or the list of integers that a function such as
// gcdext gives (which prints, and can be stored, but is no operand).
#pragma once

#include <oxken.h>

#include <cstdint>
#include <variant>
#include <vector>

namespace oxkcalc {

class Integer {
 public:
  Integer() { __oxkz_init(&z_); }
  Integer(const Integer& other) { __oxkz_init_set(&z_, &other.z_); }
  Integer(Integer&& other) noexcept {
    __oxkz_init(&z_);
    __oxkz_swap(&z_, &other.z_);
  }
  Integer& operator=(const Integer& other) {
    __oxkz_set(&z_, &other.z_);
    return *this;
  }
  Integer& operator=(Integer&& other) noexcept {
    __oxkz_swap(&z_, &other.z_);
    return *this;
  }
  ~Integer() { __oxkz_clear(&z_); }

  xkz_rec* get() { return &z_; }
  const xkz_rec* get() const { return &z_; }

  // Limbs of the magnitude, and -1, 0 or 1 by the sign.
  std::uint64_t limbs() const { return __oxkz_size(&z_); }
  int sign() const { return z_._xk_size < 0 ? -1 : z_._xk_size > 0; }

 private:
  xkz_rec z_;
};

class Rational {
 public:
  Rational() { __oxkq_init(&q_); }
  Rational(const Rational& other) : Rational() { __oxkq_set(&q_, &other.q_); }
  Rational(Rational&& other) noexcept : Rational() { __oxkq_swap(&q_, &other.q_); }
  Rational& operator=(const Rational& other) {
    __oxkq_set(&q_, &other.q_);
    return *this;
  }
  Rational& operator=(Rational&& other) noexcept {
    __oxkq_swap(&q_, &other.q_);
    return *this;
  }
  ~Rational() { __oxkq_clear(&q_); }

  xkq_rec* get() { return &q_; }
  const xkq_rec* get() const { return &q_; }
  xkz_rec* num() { return &q_._xk_num; }
  const xkz_rec* num() const { return &q_._xk_num; }
  const xkz_rec* den() const { return &q_._xk_den; }

  // Limbs of the numerator and the denominator together.
  std::uint64_t limbs() const { return __oxkz_size(num()) + __oxkz_size(den()); }

 private:
  xkq_rec q_;
};

class Float {
 public:
  explicit Float(xk_bitcount_t bits) { __oxkf_init2(&f_, bits); }
  Float(const Float& other) : Float(__oxkf_get_prec(&other.f_)) { __oxkf_set(&f_, &other.f_); }
  Float(Float&& other) noexcept {
    __oxkf_init(&f_);
    __oxkf_swap(&f_, &other.f_);
  }
  // Assignment takes the other's precision with its value.
  Float& operator=(const Float& other) { return *this = Float(other); }
  Float& operator=(Float&& other) noexcept {
    __oxkf_swap(&f_, &other.f_);
    return *this;
  }
  ~Float() { __oxkf_clear(&f_); }

  xkf_rec* get() { return &f_; }
  const xkf_rec* get() const { return &f_; }

  int sign() const { return f_._xk_size < 0 ? -1 : f_._xk_size > 0; }
  // Mantissa limbs in use, and the exponent in limbs.
  std::uint64_t limbs() const { return __oxkf_size(&f_); }
  xk_exponent_t exponent() const { return f_._xk_exp; }

 private:
  xkf_rec f_;
};

struct Tuple {
  std::vector<Integer> items;
};

using Value = std::variant<Integer, Rational, Float, Tuple>;

// How a session computes: what '/' does on two integers (truncates, gives a
// fraction, or gives a float) and the precision of its floats in bits.
struct Mode {
  enum class Division { Truncating, Exact, Float };
  Division division = Division::Truncating;
  xk_bitcount_t float_bits = 128;
};

}  // namespace oxkcalc
