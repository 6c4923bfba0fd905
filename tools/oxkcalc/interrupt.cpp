// The SIGINT handler and its two flags. The flags are lock-free atomics, so
// that the handler and the progress thread may read them safely.
#include "interrupt.hpp"

#include "error.hpp"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace oxkcalc::interrupt {
namespace {

std::atomic<bool> stop_requested{false};
std::atomic<bool> computing{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_sigint(int) {
  if (computing.load() && stop_requested.load()) {
    // Only async-signal-safe calls here: write and _exit.
    static const char message[] = "\noxkcalc: ended by a second Ctrl-C during a computation\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(130);
  }
  stop_requested.store(true);
}

}  // namespace

void install() {
  struct sigaction sa = {};
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a read at the prompt returns EINTR
  sigaction(SIGINT, &sa, nullptr);
}

void begin_computation() { computing.store(true); }
void end_computation() { computing.store(false); }

bool requested() { return stop_requested.load(); }
void clear() { stop_requested.store(false); }

void check() {
  if (stop_requested.load()) throw CalcError(0, "interrupted");
}

}  // namespace oxkcalc::interrupt
