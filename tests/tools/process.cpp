// Child processes with files for the three streams, so that no pipe can fill
// up and stall either side, however long the output.
#include "process.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

namespace calctest {
namespace {

// Runs a program as a child process and collects what it wrote and how it ended. run and
// run_on_terminal block until the child ends and then read its output back from temporary files,
// while a Terminal keeps the child alive between calls and gathers its output in one transcript.
// All three fork, put the child's streams on descriptors 0 to 2 and end in exec_calc, which
// replaces the child or exits. A Terminal has no background reader: output reaches the transcript
// only while one of its wait methods or finish is polling the master.
struct TempFile {
  std::string path;
  int fd;
  TempFile() {
    char name[] = "/tmp/oxkcalc_test_XXXXXX";
    fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    path = name;
  }
  ~TempFile() {
    close(fd);
    unlink(path.c_str());
  }
  std::string contents() const {
    std::string s;
    char buf[65536];
    // The child wrote through a duplicate of this descriptor, and duplicates share one file
    // offset, so reading must first go back to the start.
    lseek(fd, 0, SEEK_SET);
    ssize_t k;
    while ((k = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(k));
    return s;
  }
};

void write_all(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t k = write(fd, s.data() + done, s.size() - done);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) throw std::runtime_error("write failed");
    // A write may take only part of the data; the next round goes on from the first byte not yet
    // taken.
    done += static_cast<std::size_t>(k);
  }
}

[[noreturn]] void exec_calc(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string path = OXKCALC_PATH;
  argv.push_back(path.data());
  // execv wants pointers to mutable characters, so argv points into this copy, which must stay
  // unchanged until the call.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited from
  // the parent, and the caller sees status 127.
  _exit(127);
}

Outcome finish(pid_t pid, const TempFile& out, const TempFile& err) {
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  Outcome o;
  // At most one of the two tests holds, and the other field keeps its default: exit code 3 gives
  // status 3 and signal 0, death by SIGKILL gives status -1 and signal 9.
  if (WIFEXITED(ws)) o.status = WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) o.signal = WTERMSIG(ws);
  o.out = out.contents();
  o.err = err.contents();
  return o;
}

}  // namespace

Outcome run(const std::vector<std::string>& args, const std::string& input) {
  TempFile in, out, err;
  write_all(in.fd, input);
  // The child inherits this offset; left at the end, it would read end-of-file at once.
  lseek(in.fd, 0, SEEK_SET);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in.fd, 0);
    dup2(out.fd, 1);
    dup2(err.fd, 2);
    exec_calc(args);
  }
  return finish(pid, out, err);
}

Outcome run_on_terminal(const std::vector<std::string>& args, const std::string& input) {
  TempFile out, err;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  std::string slave = ptsname(master);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A new session has no controlling terminal, which lets the open below make the slave that
    // terminal.
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(126);
    dup2(fd, 0);
    dup2(out.fd, 1);
    dup2(err.fd, 2);
    close(master);
    exec_calc(args);
  }
  // The terminal's line discipline hands the child one line per read; the
  // end-of-file character ends the input, the hang-up makes sure of it.
  write_all(master, input);
  write_all(master, std::string(1, '\x04'));
  Outcome o = finish(pid, out, err);
  close(master);
  return o;
}

Terminal::Terminal(const std::vector<std::string>& args, const std::string& home,
                   const std::vector<std::string>& env) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  std::string slave = ptsname(master_);
  // Held open here too, so that the master never reads as hung up while the
  // child starts or after it ends.
  slave_ = open(slave.c_str(), O_RDWR | O_NOCTTY);
  if (slave_ < 0) throw std::runtime_error("cannot open the pseudo-terminal");
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setsid();
    int fd = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
    if (fd < 0) _exit(126);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    close(master_);
    close(slave_);
    setenv("TERM", "vt100", 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_STATE_HOME");
    // Applied after the settings above, so an entry can replace TERM or HOME. Only the first '='
    // splits: A=b=c sets A to b=c.
    for (const std::string& e : env) {
      std::size_t eq = e.find('=');
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    exec_calc(args);
  }
}

Terminal::~Terminal() {
  // finish sets pid_ to -1 once it has reaped the child; after a timeout there, the child is still
  // running and is killed and reaped here.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(slave_);
  close(master_);
}

void Terminal::type(const std::string& keys) { write_all(master_, keys); }

void Terminal::interrupt() { kill(pid_, SIGINT); }

std::size_t Terminal::read_some(int timeout_ms) {
  pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return 0;
  char buf[4096];
  ssize_t k = read(master_, buf, sizeof buf);
  if (k <= 0) return 0;
  transcript_.append(buf, static_cast<std::size_t>(k));
  return static_cast<std::size_t>(k);
}

bool Terminal::wait_for(const std::string& text, double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Searching the whole transcript from mark_ finds text that arrived split over two reads. With
    // "> 12\r\n> " and mark_ 0, waiting for "> " moves mark_ to 2, and waiting again moves it to
    // 8. A failed wait leaves mark_ alone.
    std::size_t at = transcript_.find(text, mark_);
    if (at != std::string::npos) {
      mark_ = at + text.size();
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    read_some(50);
  }
}

bool Terminal::wait_for_raw_mode(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  termios mode;
  // The master's terminal attributes are the slave's.
  while (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // What is read while waiting stays in the transcript, where a later wait_for can still match
    // it.
    read_some(10);
  }
  return true;
}

Outcome Terminal::finish(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Outcome o;
  int ws = 0;
  while (waitpid(pid_, &ws, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The outcome keeps status -1 and signal 0, so err is what tells a timeout from a normal
      // end.
      o.out = transcript_;
      o.err = "the calculator did not end in time";
      return o;
    }
    // Reading on keeps the child from blocking on a full terminal buffer, which would stop it from
    // ever ending.
    read_some(50);
  }
  pid_ = -1;
  // The child's last bytes may still wait in the terminal after its end; a zero timeout takes what
  // is there without waiting for more.
  while (read_some(0) > 0) {
  }
  if (WIFEXITED(ws)) o.status = WEXITSTATUS(ws);
  if (WIFSIGNALED(ws)) o.signal = WTERMSIG(ws);
  o.out = transcript_;
  return o;
}

TempDir::TempDir() {
  char name[] = "/tmp/oxkcalc_home_XXXXXX";
  if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
  path = name;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports file system errors there instead of throwing out of the
  // destructor, which would terminate the program.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace calctest
