// The session loop: read a line, tokenize, parse, evaluate each statement,
// print.
#include "repl.hpp"

#include "error.hpp"
#include "help.hpp"
#include "input.hpp"
#include "interrupt.hpp"
#include "lexer.hpp"
#include "parser.hpp"

#include <chrono>
#include <new>
#include <unistd.h>

namespace oxkcalc {
namespace {

bool blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Commands are recognised after parsing, as a statement that is nothing but a variable of that
// name.
bool is_command(const Node& n, const char* name) {
  return n.kind == Node::Kind::Variable && n.text == name;
}

void report(const std::string& where, int column, const std::string& text) {
  // Flushes the results printed so far, so that they come out before the message when both streams
  // go to one place. Column 0 stands for an error without a position.
  std::fflush(stdout);
  if (column > 0)
    std::fprintf(stderr, "oxkcalc: %scolumn %d: %s\n", where.c_str(), column, text.c_str());
  else
    std::fprintf(stderr, "oxkcalc: %s%s\n", where.c_str(), text.c_str());
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Session::Session(const Settings& settings, bool interactive)
    : eval_(settings.seed, settings.mode),
      settings_(settings),
      interactive_(interactive),
      progress_(isatty(STDERR_FILENO) != 0, interactive) {}

void Session::run_statement(const Node& statement, const std::string& where) {
  // The progress line and the Ctrl-C bracket cover the conversion to text,
  // which for a long result takes about as long as a product.
  struct Bracket {
    // The destructor also runs when evaluation or formatting throws, so the progress line is gone
    // before run_line() reports the error.
    Progress& progress;
    explicit Bracket(Progress& p) : progress(p) {
      progress.begin();
      interrupt::begin_computation();
    }
    ~Bracket() {
      interrupt::end_computation();
      progress.end();
    }
  };
  auto start = std::chrono::steady_clock::now();
  std::string text;
  double evaluated = 0;
  bool assignment;
  {
    // The inner block ends before the result is written, so the progress line is erased first and
    // cannot mix with the output.
    Bracket bracket(progress_);
    Evaluator::Result r = eval_.run(statement);
    evaluated = seconds_since(start);
    assignment = r.assignment;
    if (!assignment) text = format_value(r.value, settings_.format) + "\n";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (settings_.time) {
    // Flushed before the clock is read again, so the printing time covers conversion and output:
    // 1.5 s in all with 1.2 s evaluated gives 0.3 s.
    std::fflush(stdout);
    if (assignment)
      std::fprintf(stderr, "time: evaluation %.3f s\n", evaluated);
    else
      std::fprintf(stderr, "time: evaluation %.3f s, printing %.3f s\n", evaluated,
                   seconds_since(start) - evaluated);
  }
  // Reached only when the statement succeeded; an exception skips the hint.
  if (auto hint = xor_hint(statement)) report(where, hint->column, "hint: " + hint->text);
}

Session::Outcome Session::run_line(std::string_view line, const std::string& where) {
  if (blank(line)) return Outcome::Ok;
  try {
    // The whole line is parsed before its first statement runs, so a syntax error leaves all of
    // them unevaluated. An error during evaluation keeps the results already printed and drops the
    // statements after it.
    for (const auto& statement : parse(tokenize(line))) {
      if (is_command(*statement, "quit") || is_command(*statement, "exit")) return Outcome::Quit;
      if (is_command(*statement, "help"))
        std::fputs(language_text, stdout);
      else
        run_statement(*statement, where);
    }
    return Outcome::Ok;
  } catch (const CalcError& e) {
    report(where, e.column(), e.what());
  } catch (const std::bad_alloc&) {
    report(where, 0, "out of memory");
  }
  return Outcome::Failed;
}

int Session::run_stream(std::FILE* in) {
  if (interactive_) interrupt::install();
  auto reader = make_reader(in, interactive_);
  std::string line;
  bool failed = false;
  // Blank lines are counted too, so the number in a message matches the line of the input.
  for (unsigned long number = 1;; ++number) {
    // A Ctrl-C after the last line's computation was for it, and one before
    // this line was entered belonged to the prompt.
    interrupt::clear();
    LineReader::Status status = reader->read(line);
    interrupt::clear();
    if (status == LineReader::Status::End) break;
    if (status == LineReader::Status::Interrupted) continue;
    if (!blank(line)) reader->remember(line);
    std::string where = interactive_ ? "" : "line " + std::to_string(number) + ", ";
    Outcome outcome = run_line(line, where);
    // Flushed after each line, so that a reader at the other end of a pipe gets the results before
    // the next line is read.
    std::fflush(stdout);
    if (outcome == Outcome::Failed) failed = true;
    if (outcome == Outcome::Quit) return failed && !interactive_ ? 1 : 0;
  }
  if (interactive_) std::fputs("\n", stdout);
  return failed && !interactive_ ? 1 : 0;
}

}  // namespace oxkcalc
