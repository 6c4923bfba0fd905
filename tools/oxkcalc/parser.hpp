// The syntax tree and its recursive-descent parser. Binary operators follow
// C's precedence and associativity, with the power ** above them all as in
// Python (right-associative, tighter than unary minus) and the postfix
// factorial above that; a run of operators of one precedence level is kept
// as one chain node (evaluated left to right in a loop), so that a long sum
// does not make a deep tree. Calls name(arg, ...) are parsed for every name;
// the evaluator decides which names are functions.
#pragma once

#include "lexer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace oxkcalc {

struct Node {
  enum class Kind {
    Number,    // text: the literal
    Variable,  // text: the name
    Unary,     // op applied to kids[0]; op '!' is the postfix factorial
    Chain,     // kids[0] ops[0] kids[1] ops[1] kids[2] ... left to right
    Assign,    // text = kids[0]
    Call,      // text(kids...)
  };
  Kind kind;
  int column = 0;             // where the node starts
  std::string text;
  Tok op = Tok::End;          // for Unary
  std::vector<Tok> ops;       // for Chain
  std::vector<int> op_columns;
  std::vector<std::unique_ptr<Node>> kids;
};

// Parentheses, unary operators and assignments nest at most this deep.
constexpr int max_nesting = 256;

// Parses one whole line into its statements (separated by ';', empty ones
// left out); throws CalcError naming the column and what was expected there.
std::vector<std::unique_ptr<Node>> parse(const std::vector<Token>& tokens);

}  // namespace oxkcalc
