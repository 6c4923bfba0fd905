// Evaluation: a walk over the syntax tree that keeps the variables, calls
// the operators and functions on the values, and first checks each node for
// a pending Ctrl-C, so that a long evaluation stops at the next node once
// asked to.
#include "eval.hpp"

#include "error.hpp"
#include "functions.hpp"
#include "interrupt.hpp"
#include "operators.hpp"

namespace oxkcalc {

Evaluator::Result Evaluator::run(const Node& statement) {
  Value v = eval(statement);
  vars_.insert_or_assign("_", v);
  return {std::move(v), statement.kind == Node::Kind::Assign};
}

Value Evaluator::eval(const Node& n) {
  interrupt::check();
  switch (n.kind) {
    case Node::Kind::Number:
      return literal(n.text, n.column, mode_.float_bits);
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
        acc = binary_value(n.ops[i], acc, eval(*n.kids[i + 1]), n.op_columns[i], mode_);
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
  return b->fn(Call{args, n.column, random_, mode_});
}

std::optional<Hint> xor_hint(const Node& n) {
  if (n.kind == Node::Kind::Chain && n.kids[0]->kind == Node::Kind::Number &&
      n.kids[1]->kind == Node::Kind::Number && n.ops[0] == Tok::Caret) {
    // For literals a, b >= 0, a xor b equals a**b only at (1, 0): a xor 0 = a
    // is a**0 = 1 only for a = 1; a xor 1 != a; 0 xor b = b != 0; 1 xor b != 1
    // for b >= 2; and for a, b >= 2, a xor b = a + b - 2(a & b) <= a + b <= ab
    // <= a**b with equality all along only at a = b = 2, where a & b = 2.
    Value a = literal(n.kids[0]->text, 0, 0), b = literal(n.kids[1]->text, 0, 0);
    const auto* x = std::get_if<Integer>(&a);
    const auto* y = std::get_if<Integer>(&b);
    bool one_zero = x && y && __oxkz_cmp_ui(x->get(), 1) == 0 && y->sign() == 0;
    if (x && y && !one_zero)
      return Hint{n.op_columns[0], "'^' is exclusive or; write " + n.kids[0]->text + "**" +
                                       n.kids[1]->text + " for the power"};
  }
  for (const auto& k : n.kids)
    if (auto h = xor_hint(*k)) return h;
  return std::nullopt;
}

}  // namespace oxkcalc
