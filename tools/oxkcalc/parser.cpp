// Recursive descent with one function per grammar rule:
//   line    := [expr] (';' [expr])* End
//   expr    := Ident '=' expr | binary(0)
//   binary(p) := binary(p + 1) (op_p binary(p + 1))*   for the levels p = 0..7
//   binary(8) := unary
//   unary   := ('-' | '+' | '~') unary | power
//   power   := postfix ['**' unary]          (so -2**2 is -4 and 2**3**2 is 512)
//   postfix := primary ['!']
//   primary := Number | Ident | Ident '(' [expr (',' expr)*] ')' | '(' expr ')'
#include "parser.hpp"

#include "error.hpp"

namespace oxkcalc {
namespace {

// C's binary levels from loosest to tightest; all associate to the left.
constexpr int level_count = 8;
// The -1 for every other token equals no level, so a ')', a ',', a ';' or the end stops the loops
// in binary(). '**' also gets -1, because power() takes it before binary() looks.
int level_of(Tok t) {
  switch (t) {
    case Tok::Pipe: return 0;
    case Tok::Caret: return 1;
    case Tok::Amp: return 2;
    case Tok::EqEq: case Tok::Ne: return 3;
    case Tok::Lt: case Tok::Le: case Tok::Gt: case Tok::Ge: return 4;
    case Tok::Shl: case Tok::Shr: return 5;
    case Tok::Plus: case Tok::Minus: return 6;
    case Tok::Star: case Tok::Slash: case Tok::Percent: return 7;
    default: return -1;
  }
}

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : toks_(tokens) {}

  // After a statement only ';' or the end may follow, so leftovers such as the 2 in "1 2" are
  // refused here. "1;;2" yields two statements.
  std::vector<std::unique_ptr<Node>> line() {
    std::vector<std::unique_ptr<Node>> statements;
    for (;;) {
      if (peek().kind != Tok::Semicolon && peek().kind != Tok::End) statements.push_back(expr());
      const Token& t = peek();
      if (t.kind == Tok::End) return statements;
      if (t.kind != Tok::Semicolon)
        throw CalcError(t.column, t.kind == Tok::Assign
                                      ? "expected a name on the left of '='"
                                      : "expected an operator or end of input, found " + describe(t));
      next();
    }
  }

 private:
  // Looking past the end gives the last token again. This relies on a list that is not empty and
  // ends in End, the token on which line() returns.
  const Token& peek(std::size_t ahead = 0) const {
    std::size_t i = pos_ + ahead;
    return i < toks_.size() ? toks_[i] : toks_.back();
  }
  // The position stops at the last token, so End can be read repeatedly.
  const Token& next() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }

  // Each normal return undoes this with --depth_. A throw skips that, which is harmless because
  // the exception also ends the Parser. The 256th open level passes and the 257th throws.
  void enter(int column) {
    if (++depth_ > max_nesting) throw CalcError(column, "expression nested too deeply");
  }

  std::unique_ptr<Node> expr() {
    // Two tokens of lookahead tell an assignment from an expression that starts with a name. The
    // value is again expr(), so a = b = 3 groups as a = (b = 3).
    if (peek().kind == Tok::Ident && peek(1).kind == Tok::Assign) {
      const Token& name = next();
      next();
      enter(name.column);
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::Assign;
      n->column = name.column;
      n->text = std::string(name.text);
      n->kids.push_back(expr());
      --depth_;
      return n;
    }
    return binary(0);
  }

  // For 1 - 2 * 3 - 4, level 6 collects the kids 1, 2 * 3 and 4 with two minus signs, while level
  // 7 builds the product as its own chain.
  std::unique_ptr<Node> binary(int level) {
    if (level == level_count) return unary();
    auto first = binary(level + 1);
    // Without an operator of this level the operand passes up unwrapped, so a lone number stays a
    // single Number node.
    if (level_of(peek().kind) != level) return first;
    auto chain = std::make_unique<Node>();
    chain->kind = Node::Kind::Chain;
    chain->column = first->column;
    chain->kids.push_back(std::move(first));
    // Each round adds one operator, its column and one operand, which keeps kids one longer than
    // ops and op_columns.
    while (level_of(peek().kind) == level) {
      const Token& op = next();
      chain->ops.push_back(op.kind);
      chain->op_columns.push_back(op.column);
      chain->kids.push_back(binary(level + 1));
    }
    return chain;
  }

  std::unique_ptr<Node> unary() {
    Tok k = peek().kind;
    if (k == Tok::Minus || k == Tok::Plus || k == Tok::Tilde) {
      const Token& op = next();
      enter(op.column);
      auto n = std::make_unique<Node>();
      n->kind = Node::Kind::Unary;
      n->column = op.column;
      n->op = op.kind;
      n->kids.push_back(unary());
      --depth_;
      return n;
    }
    return power();
  }

  // A power is a chain of one operator whose right operand may itself be a
  // power: the nesting depth bounds the recursion of 2**2**2**...
  std::unique_ptr<Node> power() {
    auto base = postfix();
    if (peek().kind != Tok::Power) return base;
    const Token& op = next();
    enter(op.column);
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Chain;
    n->column = base->column;
    n->ops.push_back(Tok::Power);
    n->op_columns.push_back(op.column);
    n->kids.push_back(std::move(base));
    // Reading unary() here admits a sign in the exponent, as in 2**-1, and makes 2**3**2 group as
    // 2**(3**2).
    n->kids.push_back(unary());
    --depth_;
    return n;
  }

  // The factorial n!, a unary node that reports at the column of its '!'.
  std::unique_ptr<Node> postfix() {
    auto operand = primary();
    // Only one '!' is taken; a second one is left for the caller, which refuses it, whereas (3!)!
    // parses.
    if (peek().kind != Tok::Bang) return operand;
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Unary;
    n->column = next().column;
    n->op = Tok::Bang;
    n->kids.push_back(std::move(operand));
    return n;
  }

  std::unique_ptr<Node> primary() {
    // The reference stays valid across next() and nested calls because the token list is never
    // modified.
    const Token& t = peek();
    auto n = std::make_unique<Node>();
    n->column = t.column;
    switch (t.kind) {
      case Tok::Number:
        next();
        n->kind = Node::Kind::Number;
        n->text = std::string(t.text);
        return n;
      case Tok::Ident:
        next();
        n->text = std::string(t.text);
        if (peek().kind != Tok::LParen) {
          n->kind = Node::Kind::Variable;
          return n;
        }
        next();
        enter(t.column);
        n->kind = Node::Kind::Call;
        // An empty list gives a Call without kids. After a comma an argument is required, so f(1,)
        // fails in primary().
        if (peek().kind != Tok::RParen) {
          n->kids.push_back(expr());
          while (peek().kind == Tok::Comma) {
            next();
            n->kids.push_back(expr());
          }
        }
        expect_close("to close the arguments of " + n->text);
        --depth_;
        return n;
      case Tok::LParen: {
        next();
        enter(t.column);
        auto inner = expr();
        expect_close("to match '(' at column " + std::to_string(t.column));
        --depth_;
        // Parentheses leave no node of their own: in 1-(2-3) the inner chain simply becomes the
        // second kid.
        return inner;
      }
      default:
        throw CalcError(t.column, "expected a number, a name or '(', found " + describe(t));
    }
  }

  void expect_close(const std::string& why) {
    const Token& t = peek();
    if (t.kind != Tok::RParen)
      throw CalcError(t.column, "expected ')' " + why + ", found " + describe(t));
    next();
  }

  const std::vector<Token>& toks_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

// The nodes hold copies of the token text, and the tokens need to last only for this call.
std::vector<std::unique_ptr<Node>> parse(const std::vector<Token>& tokens) {
  return Parser(tokens).line();
}

}  // namespace oxkcalc
