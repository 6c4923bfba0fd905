// The progress thread wakes ten times a second and rewrites the line in
// place (carriage return, erase to the end of the line) when its text
// changes.
#include "progress.hpp"

#include "interrupt.hpp"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>

namespace oxkcalc {

Progress::Progress(bool enabled, bool interactive) : interactive_(interactive) {
  if (!enabled) return;
  sigset_t blocked, old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  // A new thread inherits its creator's signal mask, so SIGINT is blocked only around the creation
  // and the caller's own mask is then put back.
  pthread_sigmask(SIG_BLOCK, &blocked, &old);
  thread_ = std::thread(&Progress::run, this);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

Progress::~Progress() {
  // Without enabled no thread was started, and there is nothing to join.
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Progress::begin() {
  std::lock_guard<std::mutex> lock(mutex_);
  active_ = true;
  start_ = std::chrono::steady_clock::now();
}

void Progress::end() {
  std::lock_guard<std::mutex> lock(mutex_);
  active_ = false;
  // Erased under the mutex, with active_ already false, so run() cannot draw the line again after
  // the erase.
  if (shown_) std::fputs("\r\x1b[K", stderr);
  shown_ = false;
}

void Progress::run() {
  std::string last;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    // The wait releases the mutex while it sleeps; begin(), end() and the destructor get in then.
    wake_.wait_for(lock, std::chrono::milliseconds(100));
    if (!active_) {
      // Forgotten while idle, so that a later computation reaching the same text, say 1 s, is
      // still drawn.
      last.clear();
      continue;
    }
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::steady_clock::now() - start_)
                       .count();
    bool stopping = interactive_ && interrupt::requested();
    // The cast drops fractions: 0.9 s counts as 0 and shows nothing, unless a Ctrl-C is pending,
    // which shows the line at once.
    if (seconds < 1 && !stopping) continue;
    std::string text = "oxkcalc: computing, " + std::to_string(seconds) + " s";
    if (stopping)
      text += "; stopping after the current step (Ctrl-C again ends oxkcalc)";
    else if (interactive_)
      text += " (Ctrl-C stops)";
    if (text == last) continue;
    std::fputs(("\r\x1b[K" + text).c_str(), stderr);
    last = text;
    shown_ = true;
  }
}

}  // namespace oxkcalc
