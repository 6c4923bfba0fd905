// The function table and the functions behind it, and the suggestion for
// an unknown name.
#include "functions.hpp"

#include "error.hpp"
#include "operators.hpp"

#include <algorithm>
#include <random>

namespace oxkcalc {
namespace {

Value fn_abs(const Call& c) {
  if (const auto* f = std::get_if<Float>(&c.args[0])) {
    Float r(*f);
    __oxkf_abs(r.get(), r.get());
    return r;
  }
  if (const auto* q = std::get_if<Rational>(&c.args[0])) {
    Rational r;
    __oxkq_abs(r.get(), q->get());
    return r;
  }
  Integer r;
  __oxkz_abs(r.get(), c.integer(0).get());
  return r;
}

// rat(x, y) = x / y exactly, in any mode; rat(x) = x, a float's exact value.
Value fn_rat(const Call& c) {
  Value x = simplest(to_rational(c.args[0], c.column));
  if (c.args.size() == 1) return x;
  Mode exact;
  exact.division = Mode::Division::Exact;
  return binary_value(Tok::Slash, x, simplest(to_rational(c.args[1], c.column)), c.column, exact);
}

// x truncated toward zero.
Value fn_int(const Call& c) {
  Integer r;
  if (const auto* f = std::get_if<Float>(&c.args[0])) {
    __oxkz_set_f(r.get(), f->get());
    return r;
  }
  const auto* q = std::get_if<Rational>(&c.args[0]);
  if (!q) return c.integer(0);
  __oxkz_tdiv_q(r.get(), q->num(), q->den());
  return r;
}

// x as a float of the session's precision (--prec), truncated toward zero.
Value fn_float(const Call& c) { return to_float(c.number(0), c.mode.float_bits, c.column); }

// The bit length of |x|: bits(0) = 0, bits(255) = bits(-255) = 8.
Value fn_bits(const Call& c) {
  const Integer& x = c.integer(0);
  return from_u64(x.sign() == 0 ? 0 : __oxkz_sizeinbase(x.get(), 2));
}

Value fn_popcount(const Call& c) {
  const Integer& x = c.integer(0);
  if (x.sign() < 0) throw CalcError(c.column, "popcount of a negative number is infinite");
  return from_u64(__oxkz_popcount(x.get()));
}

// The first of the least (or greatest) arguments.
template <int Sign>
Value fn_extreme(const Call& c) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < c.args.size(); ++i)
    if (Sign * compare(c.number(i), c.number(best), c.column) > 0) best = i;
  return c.number(best);
}

// a**b, or with a modulus a**b mod |m| in [0, |m|); a negative b powers the
// inverse of a, which must exist (modulo 1 everything is 0).
Value fn_pow(const Call& c) {
  if (c.args.size() == 2) return binary_value(Tok::Power, c.args[0], c.args[1], c.column, c.mode);
  const Integer& a = c.integer(0);
  const Integer& b = c.integer(1);
  const Integer& m = c.integer(2);
  if (m.sign() == 0) throw CalcError(c.column, "pow(a, b, m) needs m != 0");
  Integer r;
  if (__oxkz_cmpabs_ui(m.get(), 1) == 0) return r;
  if (b.sign() < 0 && !__oxkz_invert(r.get(), a.get(), m.get()))
    throw CalcError(c.column, "no inverse exists");
  __oxkz_powm(r.get(), a.get(), b.get(), m.get());
  return r;
}

Value fn_fac(const Call& c) { return factorial(c.integer(0), c.column); }

// binomial(n, k) for any n and k >= 0; for 0 <= k <= n through the smaller
// of k and n - k, so that the library sees a word-sized k whenever the
// result can be held. The result has at most k log2(|n| + k) bits.
Value fn_binomial(const Call& c) {
  const Integer& n = c.integer(0);
  Integer k = c.integer(1);
  if (k.sign() < 0) throw CalcError(c.column, "binomial(n, k) needs k >= 0");
  Integer r;
  if (n.sign() >= 0) {
    if (__oxkz_cmp(k.get(), n.get()) > 0) return r;
    Integer rest;
    __oxkz_sub(rest.get(), n.get(), k.get());
    if (__oxkz_cmp(rest.get(), k.get()) < 0) k = rest;
  }
  if (k.sign() == 0) {
    __oxkz_set_ui(r.get(), 1);
    return r;
  }
  if (k.limbs() > 1) throw CalcError(c.column, "result too large");
  xk_ulong_t kw = __oxkz_get_ui(k.get());
  Integer top;
  __oxkz_abs(top.get(), n.get());
  __oxkz_add_ui(top.get(), top.get(), kw);
  check_bits(log2_abs(top) * kw, c.column);
  __oxkz_bin_ui(r.get(), n.get(), kw);
  return r;
}

// The index of fib or lucas: a word, whose number has about 0.695 bits per
// unit of the index (log2 of the golden ratio).
xk_ulong_t sequence_index(const Integer& n, int column) {
  if (n.sign() < 0) throw CalcError(column, "negative index");
  if (n.limbs() > 1) throw CalcError(column, "index too large");
  xk_ulong_t i = __oxkz_get_ui(n.get());
  check_bits(0.6943 * i, column);
  return i;
}

Value fn_fib(const Call& c) {
  Integer r;
  __oxkz_fib_ui(r.get(), sequence_index(c.integer(0), c.column));
  return r;
}

Value fn_lucas(const Call& c) {
  Integer r;
  __oxkz_lucnum_ui(r.get(), sequence_index(c.integer(0), c.column));
  return r;
}

// gcd and lcm of any number of arguments, folded from the left; both are
// never negative. An lcm has at most the limbs of its two operands.
template <bool Lcm>
Value fn_gcd_lcm(const Call& c) {
  Integer r;
  __oxkz_abs(r.get(), c.integer(0).get());
  for (std::size_t i = 1; i < c.args.size(); ++i) {
    const Integer& x = c.integer(i);
    if (Lcm) {
      check_limbs(r.limbs() + x.limbs(), c.column);
      __oxkz_lcm(r.get(), r.get(), x.get());
    } else {
      __oxkz_gcd(r.get(), r.get(), x.get());
    }
  }
  return r;
}

// g, s, t with g = gcd(a, b) = s a + t b.
Value fn_gcdext(const Call& c) {
  Tuple r;
  r.items.resize(3);
  __oxkz_gcdext(r.items[0].get(), r.items[1].get(), r.items[2].get(), c.integer(0).get(),
                c.integer(1).get());
  return r;
}

Value fn_invert(const Call& c) {
  Integer r;
  if (!__oxkz_invert(r.get(), c.integer(0).get(), c.integer(1).get()))
    throw CalcError(c.column, "no inverse exists");
  return r;
}

Value symbol(int s) {
  Integer r;
  __oxkz_set_si(r.get(), s);
  return r;
}

// The Jacobi symbol wants an odd positive b; the Kronecker symbol, which
// extends it, takes any.
Value fn_jacobi(const Call& c) {
  const Integer& b = c.integer(1);
  if (b.sign() <= 0 || __oxkz_tstbit(b.get(), 0) == 0)
    throw CalcError(c.column, "jacobi(a, b) needs an odd b > 0 (kronecker takes any b)");
  return symbol(__oxkz_jacobi(c.integer(0).get(), b.get()));
}

Value fn_kronecker(const Call& c) {
  return symbol(__oxkz_jacobi(c.integer(0).get(), c.integer(1).get()));
}

// The k-th root of an integer or a fraction. In --mode=int the root of an
// integer is truncated toward zero, as '/' truncates; otherwise it must be
// exact, and a fraction's root is exact when its numerator and denominator
// (coprime) both are k-th powers. An even root of a negative number is an
// error here, before the library would raise one.
Value root_of(const Call& c, xk_ulong_t k, const char* irrational) {
  const Value& x = c.exact(0);
  const auto* q = std::get_if<Rational>(&x);
  const bool negative = q ? q->num()->_xk_size < 0 : std::get<Integer>(x).sign() < 0;
  if (negative && k % 2 == 0)
    throw CalcError(c.column, k == 2 ? "square root of a negative number"
                                     : "even root of a negative number");
  if (q) {
    Rational r;
    if (!__oxkz_root(r.num(), q->num(), k) || !__oxkz_root(&r.get()->_xk_den, q->den(), k))
      throw CalcError(c.column, irrational);
    return simplest(std::move(r));
  }
  Integer r;
  if (!__oxkz_root(r.get(), std::get<Integer>(x).get(), k) &&
      c.mode.division != Mode::Division::Truncating)
    throw CalcError(c.column, irrational);
  return r;
}

// The square root: of a float, or of any number in --mode=float, a float
// square root (truncated); otherwise as root_of.
Value fn_sqrt(const Call& c) {
  const Value& x = c.number(0);
  if (std::holds_alternative<Float>(x) || c.mode.division == Mode::Division::Float) {
    if (compare(x, Integer(), c.column) < 0) throw CalcError(c.column, "square root of a negative number");
    Float r = to_float(x, c.mode.float_bits, c.column);
    __oxkf_sqrt(r.get(), r.get());
    return r;
  }
  return root_of(c, 2,
                 "sqrt(x) is irrational; isqrt(x) gives its integer part, sqrt(float(x)) a float");
}

// root(a, k) for a word k >= 1.
Value fn_root(const Call& c) {
  const Integer& k = c.integer(1);
  if (k.sign() <= 0 || k.limbs() > 1)
    throw CalcError(c.column, "root(a, k) needs 1 <= k < 2**32");
  return root_of(c, __oxkz_get_ui(k.get()),
                 "root(a, k) is irrational; in --mode=int the root of an integer is truncated");
}

// floor(sqrt(x)) of an integer x >= 0, in any mode.
Value fn_isqrt(const Call& c) {
  const Integer& x = c.integer(0);
  if (x.sign() < 0) throw CalcError(c.column, "square root of a negative number");
  Integer r;
  __oxkz_sqrt(r.get(), x.get());
  return r;
}

// 1 for a prime, 0 otherwise (negative numbers, 0 and 1 included). Up to
// 10^6 the answer is exact; above, a prime always gets 1 and a composite
// passes the 30 Miller-Rabin rounds with probability below 4^-30.
Value fn_isprime(const Call& c) {
  const Integer& n = c.integer(0);
  return from_u64(n.sign() > 0 && __oxkz_probab_prime_p(n.get(), 30) != 0 ? 1 : 0);
}

// The least prime above n (2 for n < 2), probable beyond 2^32 as isprime's.
Value fn_nextprime(const Call& c) {
  const Integer& n = c.integer(0);
  check_limbs(n.limbs() + 1, c.column);
  Integer r;
  __oxkz_nextprime(r.get(), n.get());
  return r;
}

// Uniform in [0, n).
Value fn_random(const Call& c) {
  const Integer& n = c.integer(0);
  if (n.sign() <= 0) throw CalcError(c.column, "random(n) needs n > 0");
  Integer r;
  __oxkz_urandomm(r.get(), c.random.get(), n.get());
  return r;
}

constexpr Builtin builtins[] = {
    {"abs", 1, 1, fn_abs},
    {"binomial", 2, 2, fn_binomial},
    {"bits", 1, 1, fn_bits},
    {"fac", 1, 1, fn_fac},
    {"fib", 1, 1, fn_fib},
    {"float", 1, 1, fn_float},
    {"gcd", 1, any_count, fn_gcd_lcm<false>},
    {"gcdext", 2, 2, fn_gcdext},
    {"int", 1, 1, fn_int},
    {"invert", 2, 2, fn_invert},
    {"isprime", 1, 1, fn_isprime},
    {"isqrt", 1, 1, fn_isqrt},
    {"jacobi", 2, 2, fn_jacobi},
    {"kronecker", 2, 2, fn_kronecker},
    {"lcm", 1, any_count, fn_gcd_lcm<true>},
    {"lucas", 1, 1, fn_lucas},
    {"max", 1, any_count, fn_extreme<1>},
    {"min", 1, any_count, fn_extreme<-1>},
    {"nextprime", 1, 1, fn_nextprime},
    {"popcount", 1, 1, fn_popcount},
    {"pow", 2, 3, fn_pow},
    {"random", 1, 1, fn_random},
    {"rat", 1, 2, fn_rat},
    {"root", 2, 2, fn_root},
    {"sqrt", 1, 1, fn_sqrt},
};

std::string count_text(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The edit distance of a and b with adjacent transpositions (optimal string
// alignment), by the usual dynamic programme over three rows.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> before(b.size() + 1), prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        cur[j] = std::min(cur[j], before[j - 2] + 1);
    }
    before.swap(prev);
    prev.swap(cur);
  }
  return prev[b.size()];
}

}  // namespace

const Integer& Call::integer(std::size_t i) const { return as_integer(args[i], column); }

const Value& Call::exact(std::size_t i) const {
  if (std::holds_alternative<Float>(args[i]))
    throw CalcError(column, "this needs an integer or a fraction, not a float (rat(x) gives its "
                            "exact value)");
  return number(i);
}

const Value& Call::number(std::size_t i) const {
  // as_integer raises the one error for a list.
  if (std::holds_alternative<Tuple>(args[i])) as_integer(args[i], column);
  return args[i];
}

RandomState::RandomState(const std::string& seed) {
  __oxk_randinit_mt(&state_);
  Integer s;
  if (seed.empty()) {
    std::random_device entropy;
    __oxkz_set_ui(s.get(), entropy());
    __oxkz_mul_2exp(s.get(), s.get(), 32);
    __oxkz_add_ui(s.get(), s.get(), entropy());
  } else {
    __oxkz_set_str(s.get(), seed.c_str(), 0);
  }
  __oxk_randseed(&state_, s.get());
}

const Builtin* find_builtin(std::string_view name) {
  for (const Builtin& b : builtins)
    if (name == b.name) return &b;
  return nullptr;
}

std::string arity_text(const Builtin& b) {
  if (b.max_args == any_count) return "at least " + count_text(b.min_args, "argument");
  if (b.min_args == b.max_args) return count_text(b.min_args, "argument");
  return std::to_string(b.min_args) + " or " + std::to_string(b.max_args) + " arguments";
}

// The known name closest to an unknown one: within one edit for short
// names and two for longer ones, or one that starts the other (fac for
// factorial, binomial for binom).
std::string suggestion(std::string_view name) {
  std::string best;
  std::size_t best_distance = name.size() <= 3 ? 2 : 3;
  for (const Builtin& b : builtins) {
    std::string_view known = b.name;
    std::size_t d = edit_distance(name, known);
    if (d < best_distance) {
      best = known;
      best_distance = d;
    }
  }
  if (best.empty())
    for (const Builtin& b : builtins) {
      std::string_view known = b.name;
      std::string_view shorter = known.size() < name.size() ? known : name;
      std::string_view longer = known.size() < name.size() ? name : known;
      if (shorter.size() >= 3 && longer.starts_with(shorter)) return std::string(known);
    }
  return best;
}

}  // namespace oxkcalc
