// A calculator session: lines in, results on the standard output, errors and
// hints on the standard error stream as one line each.
#pragma once

#include "eval.hpp"
#include "format.hpp"
#include "progress.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace oxkcalc {

struct Settings {
  OutputFormat format;
  bool time = false;  // report each statement's evaluation and printing time
  std::string seed;   // for random(n): an integer's text, or empty for a fresh seed
  Mode mode;          // --mode and --prec
};

class Session {
 public:
  enum class Outcome { Ok, Failed, Quit };

  // interactive: the lines come from a terminal, where Ctrl-C stops a
  // computation instead of ending the program.
  Session(const Settings& settings, bool interactive);

  // Evaluates the statements of one line in turn and prints each result
  // (nothing for an assignment); the first error is printed, prefixed by
  // where (e.g. "line 3, "), and ends the line. quit or exit as a statement
  // gives Quit.
  Outcome run_line(std::string_view line, const std::string& where);

  // Runs every line of in. Interactive: prompts and carries on after
  // errors, exit status 0. Otherwise: exit status 1 if any line failed.
  int run_stream(std::FILE* in);

 private:
  void run_statement(const Node& statement, const std::string& where);

  Evaluator eval_;
  Settings settings_;
  bool interactive_;
  Progress progress_;
};

}  // namespace oxkcalc
