// The evaluator: walks a syntax tree, keeps the variables and the previous
// result (the variable _), and performs every operation through the
// library's integer, rational and float functions.
#pragma once

#include "functions.hpp"
#include "parser.hpp"
#include "value.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace oxkcalc {

class Evaluator {
 public:
  // seed: for random(n), as RandomState takes it; mode: what '/' gives on
  // integers (--mode) and the precision of floats (--prec).
  Evaluator(const std::string& seed, const Mode& mode) : random_(seed), mode_(mode) {}

  struct Result {
    Value value;
    bool assignment;  // the line stored a variable; the caller need not print it
  };

  // Evaluates one statement. On success the value also becomes the previous
  // result _. Throws CalcError; the variables are then as before the
  // statement, except for assignments that completed inside it.
  Result run(const Node& statement);

 private:
  Value eval(const Node& n);
  Value call(const Node& n);

  std::map<std::string, Value, std::less<>> vars_;
  RandomState random_;
  Mode mode_;
};

// A note on a statement that is valid but likely not what was meant.
struct Hint {
  int column;
  std::string text;
};

// The first use of '^' on two literals in n, whose exclusive or differs from
// the power that the writer probably wanted.
std::optional<Hint> xor_hint(const Node& n);

}  // namespace oxkcalc
