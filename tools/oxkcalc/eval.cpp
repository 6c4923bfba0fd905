// Evaluation: literals through the library's base-0 text reader, operators
// and functions on integers through the library's integer functions.
#include "eval.hpp"

#include "error.hpp"

#include <algorithm>
#include <vector>

namespace oxkcalc {
namespace {

// Computes the value of a syntax tree by walking it recursively. run hands the line to eval, which
// reads number text into Integers, looks up and stores variables in vars_, and sends operands
// through binary_value or unary_value to the integer functions, or through call to the builtins
// table. Where a result can outgrow its operands, check_limbs first compares an upper bound on its
// size with max_record_limbs, so that the error carries a column and the library is not called.
void check_limbs(std::uint64_t limbs, int column) {
  if (limbs > max_record_limbs) throw CalcError(column, "result too large");
}

// The lexer lets letters follow digits, so text such as 12ab arrives here and is refused when the
// library cannot read it. The size estimate errs on the high side: 0xffffffff has 10 characters
// and counts as 10 / 8 + 2 = 3 limbs, though its 32 bits fill one.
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

// The count of a shift: at most the largest bit count, never negative.
// Returns false when the count does not fit 32 bits.
bool shift_count(const Integer& b, xk_bitcount_t& count, int column) {
  if (b.sign() < 0) throw CalcError(column, "negative shift count");
  // A limb holds 32 bits, so a count of 2^32 or more needs a second one. count is left untouched
  // then, and the caller must look at the return value before using it.
  if (b.limbs() > 1) return false;
  count = __oxkz_get_ui(b.get());
  return true;
}

Integer integer_op(Tok op, const Integer& a, const Integer& b, int column) {
  Integer r;
  std::uint64_t an = a.limbs(), bn = b.limbs();
  switch (op) {
    case Tok::Plus:
      // A carry can add one limb to the longer operand: 4294967295 + 1 no longer fits in one.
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
    case Tok::Shl: {
      xk_bitcount_t count = 0;
      bool fits = shift_count(b, count, column);
      // shift_count has already run, so 0 << -1 still throws; leaving here keeps a zero operand
      // from being refused for a huge count.
      if (a.sign() == 0) break;
      if (!fits) throw CalcError(column, "result too large");
      // The last limb takes the bits pushed over by count % 32. For 1 << 100 the bound is 1 + 3 +
      // 1 = 5 limbs; the result itself needs 4.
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
      // With a one-limb operand, 7 >> 1000 is done as 7 >> 32 and gives 0, and -7 >> 1000 gives
      // -1. The cast loses nothing: the largest record has 32 * 134217727 = 4294967264 bits, which
      // is below 2^32.
      if (!fits || count > bits) count = static_cast<xk_bitcount_t>(bits);
      __oxkz_fdiv_q_2exp(r.get(), a.get(), count);
      break;
    }
    case Tok::Amp:
      // Negative operands can give a longer result: -4294967295 & -2 is -4294967296, whose
      // magnitude needs a second limb.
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
      // The complement is -a - 1, so its magnitude can grow by a limb: ~4294967295 is -4294967296.
      check_limbs(a.limbs() + 1, column);
      __oxkz_com(r.get(), a.get());
      break;
    default:
      throw CalcError(column, "internal error: not a unary operator");
  }
  return r;
}

Value binary_value(Tok op, const Value& a, const Value& b, int column) {
  return std::visit([&](const auto& x, const auto& y) { return Value(integer_op(op, x, y, column)); },
                    a, b);
}

Value unary_value(Tok op, const Value& a, int column) {
  return std::visit([&](const auto& x) { return Value(integer_unary(op, x, column)); }, a);
}

// The functions a call can name: each takes a fixed number of values.
struct Builtin {
  const char* name;
  std::size_t arity;
  // May index args up to arity without a check, because call compares the count first.
  Value (*fn)(const std::vector<Value>& args, int column);
};

Value fn_abs(const std::vector<Value>& args, int) {
  return std::visit(
      [](const auto& x) {
        Integer r;
        __oxkz_abs(r.get(), x.get());
        return Value(std::move(r));
      },
      args[0]);
}

constexpr Builtin builtins[] = {
    {"abs", 1, fn_abs},
};

}  // namespace

Evaluator::Result Evaluator::run(const Node& line) {
  Value v = eval(line);
  // Runs only after eval has returned, so a line that throws leaves _ alone, and _ inside a line
  // means the previous line's result. The map takes a copy here; v is moved from only afterwards.
  vars_.insert_or_assign("_", v);
  return {std::move(v), line.kind == Node::Kind::Assign};
}

Value Evaluator::eval(const Node& n) {
  switch (n.kind) {
    case Node::Kind::Number:
      return literal(n.text, n.column);
    case Node::Kind::Variable: {
      auto it = vars_.find(n.text);
      if (it == vars_.end()) {
        if (n.text == "_") throw CalcError(n.column, "no previous result for '_'");
        throw CalcError(n.column, "unknown variable '" + n.text + "'");
      }
      return it->second;
    }
    case Node::Kind::Unary:
      return unary_value(n.op, eval(*n.kids[0]), n.column);
    case Node::Kind::Chain: {
      Value acc = eval(*n.kids[0]);
      // Folds from the left, with kids one longer than ops: 10 - 3 - 2 goes from 10 to 7 to 5. A
      // failing step reports the column of its own operator.
      for (std::size_t i = 0; i < n.ops.size(); ++i)
        acc = binary_value(n.ops[i], acc, eval(*n.kids[i + 1]), n.op_columns[i]);
      return acc;
    }
    case Node::Kind::Assign: {
      // The right side is evaluated before the name is stored, so x = x + 1 reads the old x, and a
      // failure leaves x unchanged.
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
  for (const Builtin& b : builtins) {
    if (n.text != b.name) continue;
    // Checked before any argument is evaluated, so a call with the wrong count carries out no
    // assignment inside its arguments.
    if (n.kids.size() != b.arity)
      throw CalcError(n.column, n.text + "() takes " + std::to_string(b.arity) + " argument" +
                                    (b.arity == 1 ? "" : "s") + ", given " +
                                    std::to_string(n.kids.size()));
    std::vector<Value> args;
    args.reserve(n.kids.size());
    for (const auto& k : n.kids) args.push_back(eval(*k));
    return b.fn(args, n.column);
  }
  throw CalcError(n.column, "unknown function '" + n.text + "'");
}

}  // namespace oxkcalc
