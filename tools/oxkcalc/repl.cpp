// The session loop: read a line, tokenize, parse, evaluate, print.
#include "repl.hpp"

#include "error.hpp"
#include "lexer.hpp"
#include "parser.hpp"

#include <new>

namespace oxkcalc {
namespace {

bool blank(std::string_view line) {
  // An empty line also gives npos and counts as blank, as does the lone '\r' left by a CRLF
  // ending.
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Reads one line without its newline; false at the end of the input with
// nothing read.
bool read_line(std::FILE* in, std::string& line) {
  line.clear();
  // An int, so that EOF stays distinct from every byte value.
  int c;
  while ((c = std::fgetc(in)) != EOF) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  // A last line without a newline is still delivered; the following call reads nothing and returns
  // false.
  return !line.empty();
}

}  // namespace

bool Session::run_line(std::string_view line, const std::string& where) {
  if (blank(line)) return true;
  try {
    auto tree = parse(tokenize(line));
    Evaluator::Result r = eval_.run(*tree);
    if (!r.assignment) {
      // The text is complete before anything is written, so an error thrown while formatting
      // leaves no partial output.
      std::string text = format_value(r.value, fmt_);
      text.push_back('\n');
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return true;
  } catch (const CalcError& e) {
    // Earlier results may still be buffered; flushing them first keeps them ahead of the error
    // when both streams share a destination.
    std::fflush(stdout);
    // A column of 0 or less means the error has no position to show.
    if (e.column() > 0)
      std::fprintf(stderr, "oxkcalc: %scolumn %d: %s\n", where.c_str(), e.column(), e.what());
    else
      std::fprintf(stderr, "oxkcalc: %s%s\n", where.c_str(), e.what());
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "oxkcalc: %sout of memory\n", where.c_str());
  }
  return false;
}

int Session::run_stream(std::FILE* in, bool interactive) {
  std::string line;
  bool failed = false;
  // Blank lines are counted too, so the number matches the line in the input.
  for (unsigned long number = 1;; ++number) {
    if (interactive) {
      std::fputs("> ", stdout);
      std::fflush(stdout);
    }
    if (!read_line(in, line)) break;
    std::string where = interactive ? "" : "line " + std::to_string(number) + ", ";
    if (!run_line(line, where)) failed = true;
    if (interactive) std::fflush(stdout);
  }
  if (interactive) std::fputs("\n", stdout);
  return failed && !interactive ? 1 : 0;
}

}  // namespace oxkcalc
