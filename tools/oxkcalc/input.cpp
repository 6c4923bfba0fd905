// The two line readers. The plain one sees Ctrl-C as a read that the SIGINT
// handler interrupted (EINTR), the terminal having dropped what was typed.
// The editing one reads Ctrl-C as a key: with the terminal's signal keys
// off while it edits, a Ctrl-C typed between two of its reads is not lost;
// Ctrl-Z, a key too then, suspends the program as the terminal would. A
// SIGINT that reaches it anyway (a Ctrl-C typed in the instant between the
// prompt and the editor taking the terminal, or a kill -INT) ends the line
// the same way: its character reader keeps SIGINT blocked except while it
// waits, so the signal is seen whenever it came.
#include "input.hpp"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#ifdef OXKCALC_LIBEDIT
#include "interrupt.hpp"

#include <csignal>
#include <cwchar>
#include <histedit.h>
#include <sys/select.h>
#endif

namespace oxkcalc {
namespace {

class PlainReader : public LineReader {
 public:
  PlainReader(std::FILE* in, bool prompt) : in_(in), prompt_(prompt) {}

  Status read(std::string& line) override {
    if (prompt_) {
      std::fputs("> ", stdout);
      std::fflush(stdout);
    }
    line.clear();
    int c;
    while ((c = std::fgetc(in_)) != EOF) {
      if (c == '\n') return Status::Line;
      line.push_back(static_cast<char>(c));
    }
    if (std::ferror(in_) && errno == EINTR) {
      std::clearerr(in_);
      std::fputs("\n", stdout);
      return Status::Interrupted;
    }
    return line.empty() ? Status::End : Status::Line;
  }

 private:
  std::FILE* in_;
  bool prompt_;
};

#ifdef OXKCALC_LIBEDIT
// mkdir -p with private permissions; true when path is a folder at the end.
bool make_folders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The history file, its folder made when missing; empty when there is no
// such place.
std::string history_path() {
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state && state[0] == '/')
    base = state;
  else if (home && home[0] == '/')
    base = std::string(home) + "/.local/state";
  else
    return "";
  std::string folder = base + "/oxkcalc";
  return make_folders(folder) ? folder + "/history" : "";
}

class EditReader : public LineReader {
 public:
  explicit EditReader(std::FILE* in) : file_(history_path()), fd_(fileno(in)) {
    el_ = el_init("oxkcalc", in, stdout, stderr);
    el_set(el_, EL_EDITOR, "emacs");
    el_set(el_, EL_PROMPT, &EditReader::prompt);
    el_set(el_, EL_CLIENTDATA, this);
    el_set(el_, EL_GETCFN, &EditReader::read_char);
    el_set(el_, EL_SETTY, "-d", "-isig", nullptr);
    el_set(el_, EL_ADDFN, "oxkcalc-discard", "discard the line", &EditReader::discard);
    el_set(el_, EL_BIND, "^C", "oxkcalc-discard", nullptr);
    el_set(el_, EL_ADDFN, "oxkcalc-suspend", "suspend the program", &EditReader::suspend);
    el_set(el_, EL_BIND, "^Z", "oxkcalc-suspend", nullptr);
    history_ = history_init();
    history(history_, &event_, H_SETSIZE, 1000);
    history(history_, &event_, H_SETUNIQUE, 1);
    el_set(el_, EL_HIST, history, history_);
    el_source(el_, nullptr);  // the user's ~/.editrc, if any
    if (!file_.empty()) history(history_, &event_, H_LOAD, file_.c_str());
  }
  ~EditReader() override {
    history_end(history_);
    el_end(el_);
  }

  Status read(std::string& line) override {
    int count = 0;
    discarded_ = signalled_ = false;
    const char* text = el_gets(el_, &count);
    if (discarded_) {
      // As the terminal echoes a Ctrl-C in the plain reader; it has echoed
      // this one itself when it raised the signal.
      std::fputs(signalled_ ? "\n" : "^C\n", stdout);
      return Status::Interrupted;
    }
    if (!text) return Status::End;
    line.assign(text, static_cast<std::size_t>(count));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return Status::Line;
  }

  void remember(const std::string& line) override {
    history(history_, &event_, H_ENTER, line.c_str());
    if (!file_.empty()) history(history_, &event_, H_SAVE, file_.c_str());
  }

 private:
  static EditReader& of(EditLine* el) {
    void* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    return *static_cast<EditReader*>(self);
  }

  // One character for the editor, decoded from the bytes of standard input;
  // a SIGINT before or during the wait is read as the Ctrl-C key. The signal
  // is unblocked only inside pselect, which waits and unblocks atomically,
  // so none arrives unseen between the check and the wait.
  static int read_char(EditLine* el, wchar_t* out) {
    EditReader& self = of(el);
    sigset_t sigint, waiting;
    sigemptyset(&sigint);
    sigaddset(&sigint, SIGINT);
    sigset_t old;
    sigprocmask(SIG_BLOCK, &sigint, &old);
    waiting = old;
    sigdelset(&waiting, SIGINT);
    int result;
    for (;;) {
      if (interrupt::requested()) {
        self.signalled_ = true;
        *out = L'\x03';
        result = 1;
        break;
      }
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(self.fd_, &readable);
      if (pselect(self.fd_ + 1, &readable, nullptr, nullptr, nullptr, &waiting) < 0) {
        if (errno == EINTR) continue;
        result = -1;
        break;
      }
      char byte;
      ssize_t n = ::read(self.fd_, &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        result = n == 0 ? 0 : -1;
        break;
      }
      std::size_t used = std::mbrtowc(out, &byte, 1, &self.shift_);
      if (used == static_cast<std::size_t>(-2)) continue;  // a character goes on
      if (used == static_cast<std::size_t>(-1)) {
        // Not a character here: the byte as it is, for the parser to report.
        self.shift_ = std::mbstate_t{};
        *out = static_cast<unsigned char>(byte);
      }
      result = 1;
      break;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return result;
  }

  static char* prompt(EditLine*) {
    static char text[] = "> ";
    return text;
  }

  // Ctrl-C: ends the line as Enter would, and marks it to be dropped.
  static unsigned char discard(EditLine* el, int) {
    of(el).discarded_ = true;
    return CC_NEWLINE;
  }

  // Ctrl-Z: the terminal back in its usual mode while stopped, the line
  // drawn again after.
  static unsigned char suspend(EditLine* el, int) {
    el_set(el, EL_PREP_TERM, 0);
    raise(SIGTSTP);
    el_set(el, EL_PREP_TERM, 1);
    return CC_REDISPLAY;
  }

  std::string file_;
  int fd_;
  EditLine* el_;
  History* history_;
  HistEvent event_;
  std::mbstate_t shift_{};
  bool discarded_ = false;
  bool signalled_ = false;  // the discarding Ctrl-C came as SIGINT
};
#endif

}  // namespace

std::unique_ptr<LineReader> make_reader(std::FILE* in, bool prompt) {
#ifdef OXKCALC_LIBEDIT
  if (prompt && isatty(STDOUT_FILENO)) return std::make_unique<EditReader>(in);
#endif
  return std::make_unique<PlainReader>(in, prompt);
}

}  // namespace oxkcalc
