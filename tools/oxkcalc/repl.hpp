// A calculator session: lines in, results on the standard output, errors on
// the standard error stream as one line each.
#pragma once

#include "eval.hpp"
#include "format.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace oxkcalc {

class Session {
 public:
  explicit Session(OutputFormat fmt) : fmt_(fmt) {}

  // Evaluates one line and prints its result (nothing for a blank line or
  // an assignment) or its error, prefixed by where (e.g. "line 3, "). Returns
  // false on an error.
  bool run_line(std::string_view line, const std::string& where);

  // Runs every line of in. Interactive: prompts and carries on after
  // errors, exit status 0. Otherwise: exit status 1 if any line failed.
  int run_stream(std::FILE* in, bool interactive);

 private:
  Evaluator eval_;
  OutputFormat fmt_;
};

}  // namespace oxkcalc
