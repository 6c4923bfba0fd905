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

// A session at a pseudo-terminal that is the child's standard input, output
// and error, as at a person's terminal: keys go in, and the screen's bytes
// (echo, prompts, results, errors) come back as one transcript. The child
// runs with TERM=vt100, HOME set to a fresh folder, and no XDG_STATE_HOME
// unless env gives one (NAME=VALUE entries).
class Terminal {
 public:
  Terminal(const std::vector<std::string>& args, const std::string& home,
           const std::vector<std::string>& env = {});
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void type(const std::string& keys);
  // Sends SIGINT to the calculator, as kill -INT does.
  void interrupt();
  // Reads until text shows after the end of the previous match; false when
  // it has not after the given seconds.
  bool wait_for(const std::string& text, double seconds = 20);
  // Waits until the terminal leaves canonical mode, as a line editor puts
  // it while it reads: a key typed before may be read in the old mode (an
  // end-of-file key there is lost in the switch). False after the seconds.
  bool wait_for_raw_mode(double seconds = 20);
  // Waits for the child to end; out is the whole transcript.
  Outcome finish(double seconds = 20);
  const std::string& transcript() const { return transcript_; }

 private:
  std::size_t read_some(int timeout_ms);  // the bytes added to the transcript

  int master_ = -1;
  int slave_ = -1;
  int pid_ = -1;
  std::string transcript_;
  std::size_t mark_ = 0;
};

// A fresh folder under /tmp, removed with everything in it at the end of
// the scope.
struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
};

}  // namespace calctest
