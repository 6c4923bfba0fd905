// oxkcalc: a calculator over Oxken's integers, fractions and floats. Expressions come from the
// arguments, or line by line from the standard input (with a prompt and line
// editing when it is a terminal); results go to the standard output.
#include "help.hpp"
#include "repl.hpp"

#include <oxken.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The largest float precision, in bits, and the most digits a float prints.
constexpr long max_float_bits = 100000000;

// Callers return this result straight from main, so 2 becomes the exit status. The message goes
// through "%s" because it may quote an argument that contains a %.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "oxkcalc: %s\n%s", message.c_str(), oxkcalc::usage_text);
  return 2;
}

// Reads plain decimal digits into out when the value lies in [lo, hi]; a sign, a space or an empty
// text fails, and out is then left as it was.
bool parse_count(std::string_view text, long lo, long hi, long& out) {
  // Nine digits reach at most 999999999, which fits even a 32-bit long, so the sum below cannot
  // overflow. Leading zeros count towards the nine.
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

// An integer as a literal writes it, with an optional sign.
bool valid_integer(const std::string& text) {
  // Takes off one minus at most; the digit test below then refuses "-", "--5" and "+5" before the
  // library sees them.
  std::string digits = text.starts_with("-") ? text.substr(1) : text;
  if (digits.empty() || digits[0] < '0' || digits[0] > '9') return false;
  xkz_rec z;
  __oxkz_init(&z);
  // Base 0 lets the prefix choose the base, as for literals, so 0xff passes. The result is saved
  // first so that z is cleared on success and failure alike.
  bool ok = __oxkz_set_str(&z, digits.c_str(), 0) == 0;
  __oxkz_clear(&z);
  return ok;
}

// --name VALUE or --name=VALUE.
bool option_with_value(std::string_view arg, std::string_view name) {
  // The size test keeps the index in range. For --base, "--base=16" has '=' at index 6 and
  // matches, while "--basement" has 'm' there and does not.
  return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

// The value of such an option, from after '=' or from the next argument
// (which it consumes); false when there is none.
bool take_value(std::string_view arg, int& i, int argc, char** argv, std::string_view& value) {
  // An empty value, as in "--base=", still counts as given; the caller's own check of the value
  // refuses it.
  std::size_t eq = arg.find('=');
  if (eq != std::string_view::npos) {
    value = arg.substr(eq + 1);
    return true;
  }
  // The next argument is taken whatever it looks like, so "--seed -5" gives -5. Advancing i, the
  // caller's loop index, keeps it from being read again as an expression.
  if (i + 1 == argc) return false;
  value = argv[++i];
  return true;
}

// An argument is an option when it starts with "-" and a letter or a second
// "-"; otherwise (-5, -(x), - 3) it is an expression.
bool looks_like_option(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  char c = arg[1];
  return c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Reads the whole command line before evaluating anything, so options apply to every expression
// wherever they stand, a later one overrides an earlier one, and a usage error leaves nothing
// evaluated.
int main(int argc, char** argv) {
  oxkcalc::Settings settings;
  oxkcalc::OutputFormat& fmt = settings.format;
  // Views into argv, whose strings last as long as the program.
  std::vector<std::string_view> exprs;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // After "--" everything is an expression, even -x. An empty argument is one too, so it keeps
    // the program from reading standard input.
    if (options_done || !looks_like_option(arg)) {
      exprs.push_back(arg);
      continue;
    }
    long v = 0;
    if (arg == "--") {
      options_done = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(oxkcalc::usage_text, stdout);
      std::fputs(oxkcalc::options_text, stdout);
      std::fputs(oxkcalc::language_text, stdout);
      // Starts with a newline because language_text ends without an empty line.
      std::fputs("\nExit status: 0 on success, 1 if any expression failed (at the prompt\n"
                 "of a terminal: 0), 2 on bad usage.\n",
                 stdout);
      return 0;
    } else if (arg == "-V" || arg == "--version") {
      std::printf("oxkcalc %s (Oxken %s)\n", OXKCALC_VERSION, __oxk_version);
      return 0;
    } else if (arg == "-x" || arg == "--hex") {
      fmt.base = 16;
    } else if (arg == "--binary") {
      fmt.base = 2;
    } else if (option_with_value(arg, "--base")) {
      std::string_view value;
      if (!take_value(arg, i, argc, argv, value)) return usage_error("--base needs a value");
      if (!parse_count(value, 2, 62, v))
        return usage_error("the base must be 2 to 62, not '" + std::string(value) + "'");
      fmt.base = static_cast<int>(v);
    } else if (arg == "-s" || arg == "--summary") {
      // The short form takes no count: "-s 5" summarizes with 10 digits and evaluates 5. Another
      // count needs --summary=K.
      fmt.edge = 10;
    } else if (option_with_value(arg, "--seed")) {
      std::string_view value;
      if (!take_value(arg, i, argc, argv, value)) return usage_error("--seed needs a value");
      if (!valid_integer(std::string(value)))
        return usage_error("--seed takes an integer, not '" + std::string(value) + "'");
      // Stays text, since RandomState takes the seed as a string and relies on its caller for the
      // check made above.
      settings.seed = value;
    } else if (option_with_value(arg, "--mode")) {
      std::string_view value;
      if (!take_value(arg, i, argc, argv, value)) return usage_error("--mode needs a value");
      using Division = oxkcalc::Mode::Division;
      if (value == "int")
        settings.mode.division = Division::Truncating;
      else if (value == "rat")
        settings.mode.division = Division::Exact;
      else if (value == "float")
        settings.mode.division = Division::Float;
      else
        return usage_error("--mode takes int, rat or float, not '" + std::string(value) + "'");
    } else if (option_with_value(arg, "--prec")) {
      std::string_view value;
      if (!take_value(arg, i, argc, argv, value)) return usage_error("--prec needs a value");
      if (!parse_count(value, 1, max_float_bits, v))
        return usage_error("--prec takes a bit count from 1 to " + std::to_string(max_float_bits) +
                           ", not '" + std::string(value) + "'");
      settings.mode.float_bits = static_cast<xk_bitcount_t>(v);
    } else if (arg == "--digits") {
      fmt.count_digits = true;
    } else if (arg.starts_with("--digits=")) {
      // Unlike plain --digits, which sets count_digits, this form sets float_digits. The 9 is the
      // length of "--digits=".
      std::string_view value = arg.substr(9);
      if (!parse_count(value, 1, max_float_bits, v))
        return usage_error("--digits= takes a digit count from 1 to " +
                           std::to_string(max_float_bits) + ", not '" + std::string(value) + "'");
      fmt.float_digits = static_cast<std::size_t>(v);
    } else if (arg == "--time") {
      settings.time = true;
    } else if (arg.starts_with("--summary=")) {
      std::string_view value = arg.substr(10);
      if (!parse_count(value, 1, 1000000, v))
        return usage_error("--summary takes a digit count from 1, not '" + std::string(value) +
                           "'");
      fmt.edge = static_cast<std::size_t>(v);
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
  }

  // Copied after the loop so that the format gets the final precision, whether from the last
  // --prec or the default.
  fmt.float_bits = settings.mode.float_bits;
  if (exprs.empty()) return oxkcalc::Session(settings, isatty(STDIN_FILENO) != 0).run_stream(stdin);
  // One session serves all the arguments, so its state carries over from one to the next.
  oxkcalc::Session session(settings, false);
  bool failed = false;
  for (std::size_t k = 0; k < exprs.size(); ++k) {
    // With several expressions, the text for the second is "argument 2, "; a single one needs no
    // such label.
    std::string where = exprs.size() > 1 ? "argument " + std::to_string(k + 1) + ", " : "";
    auto outcome = session.run_line(exprs[k], where);
    // A failure is noted but the remaining arguments still run; quitting ends the loop, and an
    // earlier failure still makes the exit status 1.
    if (outcome == oxkcalc::Session::Outcome::Failed) failed = true;
    if (outcome == oxkcalc::Session::Outcome::Quit) break;
  }
  return failed ? 1 : 0;
}
