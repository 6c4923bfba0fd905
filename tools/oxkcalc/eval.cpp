// Evaluation: literals through the library's base-0 text reader, operators
// and functions on integers through the library's integer functions. Every
// node first checks for a pending Ctrl-C, so a long evaluation stops at the
// next node once asked to.
#include "eval.hpp"

#include "error.hpp"
#include "interrupt.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace oxkcalc {
namespace {

void check_limbs(std::uint64_t limbs, int column) {
  if (limbs > max_record_limbs) throw CalcError(column, "result too large");
}

// Refuses a result of about this many bits before the library would abort.
void check_bits(double bits, int column) {
  if (!(bits / 32 + 2 <= static_cast<double>(max_record_limbs)))
    throw CalcError(column, "result too large");
}

Integer literal(const std::string& text, int column) {
  // The lexer delimited the token; the library reads the prefix and digits.
  // A bare prefix is a malformed number here even though it reads as 0.
  bool bare_prefix = text.size() == 2 && text[0] == '0' &&
                     (text[1] == 'x' || text[1] == 'X' || text[1] == 'b' || text[1] == 'B');
  // At most 4 bits per character (hexadecimal), plus the record's spare limbs.
  check_limbs(text.size() / 8 + 2, column);
  Integer z;
  if (bare_prefix || __oxkz_set_str(z.get(), text.c_str(), 0) != 0)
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

// The count of a shift: at most the largest bit count, never negative.
// Returns false when the count does not fit 32 bits.
bool shift_count(const Integer& b, xk_bitcount_t& count, int column) {
  if (b.sign() < 0) throw CalcError(column, "negative shift count");
  if (b.limbs() > 1) return false;
  count = __oxkz_get_ui(b.get());
  return true;
}

// a ** b. The bases 0, 1 and -1 take any exponent; for the others the
// result has about b log2 |a| bits, refused when it cannot be held.
Integer power(const Integer& a, const Integer& b, int column) {
  if (b.sign() < 0) throw CalcError(column, "negative exponent");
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
    case Tok::EqEq: case Tok::Ne: case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge: {
      int c = __oxkz_cmp(a.get(), b.get());
      bool truth = op == Tok::EqEq ? c == 0
                 : op == Tok::Ne   ? c != 0
                 : op == Tok::Lt   ? c < 0
                 : op == Tok::Le   ? c <= 0
                 : op == Tok::Gt   ? c > 0
                                   : c >= 0;
      __oxkz_set_ui(r.get(), truth ? 1 : 0);
      break;
    }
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

const Integer& as_integer(const Value& v, int column) {
  if (const auto* z = std::get_if<Integer>(&v)) return *z;
  throw CalcError(column, "a list of values is no operand");
}

// What a function sees: its argument values, the column of the call for
// its errors, and the session's random state.
struct Call {
  const std::vector<Value>& args;
  int column;
  RandomState& random;
  const Integer& integer(std::size_t i) const { return as_integer(args[i], column); }
};

Value binary_value(Tok op, const Value& a, const Value& b, int column) {
  return integer_op(op, as_integer(a, column), as_integer(b, column), column);
}

Value unary_value(Tok op, const Value& a, int column) {
  return integer_unary(op, as_integer(a, column), column);
}

// ---- Functions ----

Value fn_abs(const Call& c) {
  Integer r;
  __oxkz_abs(r.get(), c.integer(0).get());
  return r;
}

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
    if (Sign * __oxkz_cmp(c.integer(i).get(), c.integer(best).get()) > 0) best = i;
  return c.integer(best);
}

// a**b, or with a modulus a**b mod |m| in [0, |m|); a negative b powers the
// inverse of a, which must exist (modulo 1 everything is 0).
Value fn_pow(const Call& c) {
  const Integer& a = c.integer(0);
  const Integer& b = c.integer(1);
  if (c.args.size() == 2) return power(a, b, c.column);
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

// Uniform in [0, n).
Value fn_random(const Call& c) {
  const Integer& n = c.integer(0);
  if (n.sign() <= 0) throw CalcError(c.column, "random(n) needs n > 0");
  Integer r;
  __oxkz_urandomm(r.get(), c.random.get(), n.get());
  return r;
}

constexpr std::size_t any_count = 0xFFFF;

// The functions a call can name, with their least and greatest numbers of
// arguments (equal, one apart, or any count from the least).
struct Builtin {
  const char* name;
  std::size_t min_args, max_args;
  Value (*fn)(const Call& c);
};

constexpr Builtin builtins[] = {
    {"abs", 1, 1, fn_abs},
    {"binomial", 2, 2, fn_binomial},
    {"bits", 1, 1, fn_bits},
    {"fac", 1, 1, fn_fac},
    {"fib", 1, 1, fn_fib},
    {"gcd", 1, any_count, fn_gcd_lcm<false>},
    {"gcdext", 2, 2, fn_gcdext},
    {"invert", 2, 2, fn_invert},
    {"jacobi", 2, 2, fn_jacobi},
    {"kronecker", 2, 2, fn_kronecker},
    {"lcm", 1, any_count, fn_gcd_lcm<true>},
    {"lucas", 1, 1, fn_lucas},
    {"max", 1, any_count, fn_extreme<1>},
    {"min", 1, any_count, fn_extreme<-1>},
    {"popcount", 1, 1, fn_popcount},
    {"pow", 2, 3, fn_pow},
    {"random", 1, 1, fn_random},
};

const Builtin* find_builtin(std::string_view name) {
  for (const Builtin& b : builtins)
    if (name == b.name) return &b;
  return nullptr;
}

std::string count_text(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string arity_text(const Builtin& b) {
  if (b.max_args == any_count) return "at least " + count_text(b.min_args, "argument");
  if (b.min_args == b.max_args) return count_text(b.min_args, "argument");
  return std::to_string(b.min_args) + " or " + std::to_string(b.max_args) + " arguments";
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

}  // namespace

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

Evaluator::Result Evaluator::run(const Node& statement) {
  Value v = eval(statement);
  vars_.insert_or_assign("_", v);
  return {std::move(v), statement.kind == Node::Kind::Assign};
}

Value Evaluator::eval(const Node& n) {
  interrupt::check();
  switch (n.kind) {
    case Node::Kind::Number:
      return literal(n.text, n.column);
    case Node::Kind::Variable: {
      auto it = vars_.find(n.text);
      if (it == vars_.end()) {
        if (n.text == "_") throw CalcError(n.column, "no previous result for '_'");
        if (find_builtin(n.text))
          throw CalcError(n.column, "'" + n.text + "' is a function: write " + n.text + "(...)");
        throw CalcError(n.column, "unknown variable '" + n.text + "'");
      }
      return it->second;
    }
    case Node::Kind::Unary:
      return unary_value(n.op, eval(*n.kids[0]), n.column);
    case Node::Kind::Chain: {
      Value acc = eval(*n.kids[0]);
      for (std::size_t i = 0; i < n.ops.size(); ++i)
        acc = binary_value(n.ops[i], acc, eval(*n.kids[i + 1]), n.op_columns[i]);
      return acc;
    }
    case Node::Kind::Assign: {
      // bc's settings are not variables here: say what does their job.
      if (n.text == "obase" || n.text == "ibase")
        throw CalcError(n.column, n.text == "obase"
                                      ? "obase is not a setting here: start oxkcalc with --base=N "
                                        "to print in base N"
                                      : "ibase is not a setting here: write numbers with a 0x, 0b "
                                        "or 0 prefix (and --base=N for the output)");
      Value v = eval(*n.kids[0]);
      vars_.insert_or_assign(n.text, v);
      return v;
    }
    case Node::Kind::Call:
      return call(n);
  }
  throw CalcError(n.column, "internal error: unknown node");
}

Value Evaluator::call(const Node& n) {
  const Builtin* b = find_builtin(n.text);
  if (!b) {
    std::string guess = suggestion(n.text);
    throw CalcError(n.column, "unknown function '" + n.text + "'" +
                                  (guess.empty() ? "" : "; did you mean '" + guess + "'?"));
  }
  if (n.kids.size() < b->min_args || n.kids.size() > b->max_args)
    throw CalcError(n.column, n.text + "() takes " + arity_text(*b) + ", given " +
                                  std::to_string(n.kids.size()));
  std::vector<Value> args;
  args.reserve(n.kids.size());
  for (const auto& k : n.kids) args.push_back(eval(*k));
  return b->fn(Call{args, n.column, random_});
}

std::optional<Hint> xor_hint(const Node& n) {
  if (n.kind == Node::Kind::Chain && n.kids[0]->kind == Node::Kind::Number &&
      n.kids[1]->kind == Node::Kind::Number && n.ops[0] == Tok::Caret) {
    // For literals a, b >= 0, a xor b equals a**b only at (1, 0): a xor 0 = a
    // is a**0 = 1 only for a = 1; a xor 1 != a; 0 xor b = b != 0; 1 xor b != 1
    // for b >= 2; and for a, b >= 2, a xor b = a + b - 2(a & b) <= a + b <= ab
    // <= a**b with equality all along only at a = b = 2, where a & b = 2.
    bool one_zero = __oxkz_cmp_ui(literal(n.kids[0]->text, 0).get(), 1) == 0 &&
                    literal(n.kids[1]->text, 0).sign() == 0;
    if (!one_zero)
      return Hint{n.op_columns[0], "'^' is exclusive or; write " + n.kids[0]->text + "**" +
                                       n.kids[1]->text + " for the power"};
  }
  for (const auto& k : n.kids)
    if (auto h = xor_hint(*k)) return h;
  return std::nullopt;
}

}  // namespace oxkcalc
