// The functions that a call can name: each is one library call or a short
// composition of a few, on the values of its arguments.
#pragma once

#include "value.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// What a function sees: its argument values, the column of the call for
// its errors, the session's random state, and its mode, which roots follow
// as '/' does.
struct Call {
  const std::vector<Value>& args;
  int column;
  RandomState& random;
  const Mode& mode;
  // Argument i as an integer, as an integer or fraction, or as any number;
  // else an error.
  const Integer& integer(std::size_t i) const;
  const Value& exact(std::size_t i) const;
  const Value& number(std::size_t i) const;
};

// A function with its least and greatest numbers of arguments (equal, one
// apart, or any_count for any number from the least).
struct Builtin {
  const char* name;
  std::size_t min_args, max_args;
  Value (*fn)(const Call& c);
};

constexpr std::size_t any_count = 0xFFFF;

// The function of that name, or null.
const Builtin* find_builtin(std::string_view name);

// "2 arguments", "1 or 2 arguments", "at least 1 argument".
std::string arity_text(const Builtin& b);

// The known function closest to an unknown name, or empty.
std::string suggestion(std::string_view name);

}  // namespace oxkcalc
