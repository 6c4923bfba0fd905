// Child processes with files for the three streams, so that no pipe can fill
// up and stall either side, however long the output.
#include "process.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace calctest {
namespace {

// Launches the calculator binary in a forked child whose output and error streams are temporary
// files, waits for it, and turns its wait status and those files into an Outcome. The child side
// redirects its descriptors and ends in exec_calc; the parent side ends in finish. run fills a
// file with the input before forking, while run_on_terminal feeds a pseudo-terminal after it. Each
// TempFile owns its descriptor and its name and gives up both when destroyed.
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
    // The child's dup2 descriptor shares this file offset, which therefore stands after the
    // child's last write; without the rewind the read would find nothing.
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
    done += static_cast<std::size_t>(k);
  }
}

[[noreturn]] void exec_calc(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string path = OXKCALC_PATH;
  argv.push_back(path.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  // Reached only when execv fails. _exit runs no destructors, so the child cannot unlink the
  // temporary files that the parent still has to read.
  _exit(127);
}

Outcome finish(pid_t pid, const TempFile& out, const TempFile& err) {
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  Outcome o;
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
  // The child inherits the offset along with the descriptor and would otherwise start at the end
  // of its input.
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
    // A new session has no controlling terminal, so on Linux the terminal opened next becomes the
    // child's own.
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

}  // namespace calctest
