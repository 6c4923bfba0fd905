// oxkcalc: a calculator over Oxken's integers. Expressions come from the
// arguments, or one per line from the standard input (with a prompt when it
// is a terminal); results go to the standard output.
#include "repl.hpp"

#include <oxken.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Reads the command line and drives one Session with it. main goes through the arguments once,
// setting the OutputFormat from options and collecting the rest as expressions. The Session is
// created after that loop, so an option also applies to expressions written before it, and a bad
// option ends the program before anything is evaluated. Expressions then go to run_line one by
// one; if there are none, run_stream reads the standard input.
constexpr const char* usage_text =
    "usage: oxkcalc [options] [--] [expression ...]\n";

constexpr const char* help_text =
    "Evaluates integer expressions of any size exactly.\n"
    "\n"
    "With expressions as arguments, prints the value of each in turn. Without,\n"
    "reads one expression per line from the standard input, with a prompt when\n"
    "that is a terminal (end it with Ctrl-D).\n"
    "\n"
    "Options:\n"
    "  --base N, --base=N   print results in base N, 2 to 62 (default 10)\n"
    "  -x, --hex            print results in base 16\n"
    "  --binary             print results in base 2\n"
    "  -s, --summary[=K]    print results of many digits as their first and last\n"
    "                       K digits (default 10) and their number of digits\n"
    "  -h, --help           show this help\n"
    "  -V, --version        show the version\n"
    "  --                   end of options (for an expression such as -x)\n"
    "\n"
    "Expressions:\n"
    "  numbers     decimal 255, hexadecimal 0xff, binary 0b11111111, octal 0377\n"
    "  operators   from loosest to tightest, as in C:\n"
    "                |   ^   &   == !=   < <= > >=   << >>   + -   * / %\n"
    "              and the unary - + ~; comparisons give 1 or 0\n"
    "  / and %     truncate toward zero, as in C: -7 / 2 = -3, -7 % 2 = -1\n"
    "  >>          shifts toward minus infinity: -7 >> 1 = -4\n"
    "  & | ^ ~     act on the infinite two's-complement form: -1 & 5 = 5\n"
    "  x = expr    stores a variable (prints nothing); _ is the previous result\n"
    "  abs(x)      the absolute value\n"
    "\n"
    "Exit status: 0 on success, 1 if any expression failed, 2 on bad usage.\n";

// Returns the exit status for bad usage, so that main can report and leave in one statement.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "oxkcalc: %s\n%s", message.c_str(), usage_text);
  return 2;
}

bool parse_count(std::string_view text, long lo, long hi, long& out) {
  // Nine digits give at most 999999999, which fits even a 32-bit long, so the loop cannot
  // overflow. Leading zeros count toward the limit. On failure out keeps its old value.
  if (text.empty() || text.size() > 9) return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// An argument is an option when it starts with "-" and a letter or a second
// "-"; otherwise (-5, -(x), - 3) it is an expression.
bool looks_like_option(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  char c = arg[1];
  // An underscore is not in these ranges, so -_ is an expression, while -x and -abs(3) are taken
  // as options unless -- comes first.
  return c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

int main(int argc, char** argv) {
  oxkcalc::OutputFormat fmt;
  std::vector<std::string_view> exprs;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Once -- has been seen everything is an expression, even a second --.
    if (options_done || !looks_like_option(arg)) {
      exprs.push_back(arg);
      continue;
    }
    long v = 0;
    if (arg == "--") {
      options_done = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(usage_text, stdout);
      std::fputs(help_text, stdout);
      return 0;
    } else if (arg == "-V" || arg == "--version") {
      std::printf("oxkcalc %s (Oxken %s)\n", OXKCALC_VERSION, __oxk_version);
      return 0;
    } else if (arg == "-x" || arg == "--hex") {
      fmt.base = 16;
    } else if (arg == "--binary") {
      fmt.base = 2;
    } else if (arg == "--base" || arg.starts_with("--base=")) {
      std::string_view value;
      if (arg == "--base") {
        // The bound is checked first because argv[argc] is a null pointer. The increment then
        // consumes the value, so the loop does not take the 16 of --base 16 for an expression.
        if (i + 1 == argc) return usage_error("--base needs a value");
        value = argv[++i];
      } else {
        // Skips the 7 characters of --base=. An empty rest is refused by parse_count.
        value = arg.substr(7);
      }
      if (!parse_count(value, 2, 62, v))
        return usage_error("the base must be 2 to 62, not '" + std::string(value) + "'");
      fmt.base = static_cast<int>(v);
    } else if (arg == "-s" || arg == "--summary") {
      // The next argument is not consumed: in -s 5 the 5 is an expression. With an edge of 10,
      // results up to 23 digits still print in full.
      fmt.edge = 10;
    } else if (arg.starts_with("--summary=")) {
      std::string_view value = arg.substr(10);
      // The lower limit is 1 because an edge of 0 means printing in full.
      if (!parse_count(value, 1, 1000000, v))
        return usage_error("--summary takes a digit count from 1, not '" + std::string(value) +
                           "'");
      fmt.edge = static_cast<std::size_t>(v);
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
  }

  oxkcalc::Session session(fmt);
  if (!exprs.empty()) {
    bool failed = false;
    for (std::size_t k = 0; k < exprs.size(); ++k) {
      // The position is named only when there are several expressions, as in "argument 2, ".
      std::string where = exprs.size() > 1 ? "argument " + std::to_string(k + 1) + ", " : "";
      // A failure is remembered but does not stop the loop, so later expressions still run, in the
      // same session.
      if (!session.run_line(exprs[k], where)) failed = true;
    }
    return failed ? 1 : 0;
  }
  return session.run_stream(stdin, isatty(STDIN_FILENO) != 0);
}
