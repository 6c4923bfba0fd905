// The progress line: while a computation runs for more than a second, a
// line on standard error (a terminal) counts the seconds, and says when a
// Ctrl-C has asked it to stop. A thread of its own keeps it current, with
// SIGINT blocked so that the signal always reaches the main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace oxkcalc {

class Progress {
 public:
  // enabled: standard error is a terminal; interactive: Ctrl-C stops a
  // computation (otherwise it ends the program as usual).
  Progress(bool enabled, bool interactive);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Brackets one computation; end() erases the line if it was shown.
  void begin();
  void end();

 private:
  void run();

  bool interactive_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool active_ = false;
  bool quit_ = false;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::thread thread_;
};

}  // namespace oxkcalc
