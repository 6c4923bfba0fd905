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
#include <optional>
#include <string>

namespace oxkcalc {

// The Mersenne Twister state behind random(n), seeded once per session.
class RandomState {
 public:
  // seed: the text of an integer in the prefixes of literals (checked by
  // the caller), or empty for a seed from the system's entropy source.
  explicit RandomState(const std::string& seed);
  ~RandomState() { __oxk_randclear(&state_); }
  RandomState(const RandomState&) = delete;
  RandomState& operator=(const RandomState&) = delete;
  oxk_rand_rec* get() { return &state_; }

 private:
  oxk_rand_rec state_;
};

class Evaluator {
 public:
  explicit Evaluator(const std::string& seed) : random_(seed) {}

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
};

// A note on a statement that is valid but likely not what was meant.
struct Hint {
  int column;
  std::string text;
};

// The first use of '^' on two literals in n, whose exclusive or differs from
// the power that the writer probably wanted.
std::optional<Hint> xor_hint(const Node& n);

// The largest integer record the library can hold, in limbs.
constexpr std::uint64_t max_record_limbs = 134217727;

}  // namespace oxkcalc
