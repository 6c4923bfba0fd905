// The evaluator: walks a syntax tree, keeps the variables and the previous
// result (the variable _), and performs every operation through the
// library. Operations that the library would abort on (a zero divisor, a
// result beyond the largest integer record) are refused with an error first.
#pragma once

#include "parser.hpp"
#include "value.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace oxkcalc {

class Evaluator {
 public:
  struct Result {
    Value value;
    bool assignment;  // the line stored a variable; the caller need not print it
  };

  // Evaluates one line. On success the value also becomes the previous
  // result _. Throws CalcError; the variables are then as before the line,
  // except for assignments that completed inside it.
  Result run(const Node& line);

 private:
  Value eval(const Node& n);
  Value call(const Node& n);

  std::map<std::string, Value, std::less<>> vars_;
};

// The largest integer record the library can hold, in limbs.
constexpr std::uint64_t max_record_limbs = 134217727;

}  // namespace oxkcalc
