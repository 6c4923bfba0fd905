// Runs the calculator as a child process: arguments, a standard input given
// as text (or a pseudo-terminal), and the captured output, error text and
// exit status.
#pragma once

#include <string>
#include <vector>

namespace calctest {

struct Outcome {
  int status = -1;  // the exit status, or -1 when the process died of a signal
  int signal = 0;   // the signal that ended it, if any
  std::string out;
  std::string err;
};

// Runs the binary with args; input is its whole standard input.
Outcome run(const std::vector<std::string>& args, const std::string& input = "");

// As run(), but the standard input is a terminal that receives input and is
// then hung up.
Outcome run_on_terminal(const std::vector<std::string>& args, const std::string& input);

}  // namespace calctest
