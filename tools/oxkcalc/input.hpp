// Where the lines of a session come from: plain reads from a stream, or, on
// a terminal and when built with libedit, an editing line reader with a
// history kept across sessions.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace oxkcalc {

class LineReader {
 public:
  enum class Status {
    Line,         // line holds the next line, without its newline
    Interrupted,  // Ctrl-C discarded the line being typed
    End,          // the end of the input (Ctrl-D on a terminal)
  };
  virtual ~LineReader() = default;
  virtual Status read(std::string& line) = 0;
  // A line to offer again through the history.
  virtual void remember(const std::string&) {}
};

// prompt: in is a terminal, so each read shows "> " first. The editing
// reader serves when in and the standard output are both terminals and the
// build has libedit; it keeps its history in $XDG_STATE_HOME/oxkcalc/history
// or ~/.local/state/oxkcalc/history.
std::unique_ptr<LineReader> make_reader(std::FILE* in, bool prompt);

}  // namespace oxkcalc
