// The two line readers. The plain one sees Ctrl-C as a read that the SIGINT
// handler interrupted (EINTR), the terminal having dropped what was typed.
// The editing one reads Ctrl-C as a key: with the terminal's signal keys
// off while it edits, a Ctrl-C typed between two of its reads is not lost;
// Ctrl-Z, a key too then, suspends the program as the terminal would.
#include "input.hpp"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#ifdef OXKCALC_LIBEDIT
#include <csignal>
#include <histedit.h>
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
  explicit EditReader(std::FILE* in) : file_(history_path()) {
    el_ = el_init("oxkcalc", in, stdout, stderr);
    el_set(el_, EL_EDITOR, "emacs");
    el_set(el_, EL_PROMPT, &EditReader::prompt);
    el_set(el_, EL_CLIENTDATA, this);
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
    discarded_ = false;
    const char* text = el_gets(el_, &count);
    if (discarded_) {
      std::fputs("^C\n", stdout);  // as the terminal echoes it in the plain reader
      return Status::Interrupted;
    }
    if (!text) {
      if (count < 0 && errno == EINTR) {
        std::fputs("\n", stdout);
        return Status::Interrupted;
      }
      return Status::End;
    }
    line.assign(text, static_cast<std::size_t>(count));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return Status::Line;
  }

  void remember(const std::string& line) override {
    history(history_, &event_, H_ENTER, line.c_str());
    if (!file_.empty()) history(history_, &event_, H_SAVE, file_.c_str());
  }

 private:
  static char* prompt(EditLine*) {
    static char text[] = "> ";
    return text;
  }

  // Ctrl-C: ends the line as Enter would, and marks it to be dropped.
  static unsigned char discard(EditLine* el, int) {
    void* self = nullptr;
    el_get(el, EL_CLIENTDATA, &self);
    static_cast<EditReader*>(self)->discarded_ = true;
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
  EditLine* el_;
  History* history_;
  HistEvent event_;
  bool discarded_ = false;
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
