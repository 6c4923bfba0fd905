// The lexer: one pass over the line, longest operator first.
#include "lexer.hpp"

#include "error.hpp"

#include <cstdio>

namespace oxkcalc {
namespace {

// Cuts a line into tokens whose text points into that line, so the line must outlive them.
// tokenize skips blanks, takes a run of letters, digits and underscores as one token, and
// otherwise tries the operators table in order. A character that fits none of these ends the scan
// with a CalcError. A successful scan finishes with an End token.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_alnum(char c) { return is_digit(c) || is_alpha(c); }

struct Spelling {
  std::string_view text;
  Tok kind;
};

// Two-character operators come before their one-character prefixes, so that
// "!=" is never a factorial followed by '='.
constexpr Spelling operators[] = {
    {"<<", Tok::Shl}, {">>", Tok::Shr}, {"<=", Tok::Le}, {">=", Tok::Ge},
    {"==", Tok::EqEq}, {"!=", Tok::Ne}, {"**", Tok::Power}, {"+", Tok::Plus},
    {"-", Tok::Minus}, {"*", Tok::Star}, {"/", Tok::Slash}, {"%", Tok::Percent},
    {"&", Tok::Amp}, {"|", Tok::Pipe}, {"^", Tok::Caret}, {"~", Tok::Tilde},
    {"<", Tok::Lt}, {">", Tok::Gt}, {"=", Tok::Assign}, {"(", Tok::LParen},
    {")", Tok::RParen}, {",", Tok::Comma}, {";", Tok::Semicolon}, {"!", Tok::Bang},
};

std::size_t alnum_end(std::string_view line, std::size_t j) {
  while (j < line.size() && is_alnum(line[j])) ++j;
  return j;
}

// The end of a number token whose run of letters and digits spans
// [start, j): unless it starts with a 0x or 0b prefix, a point and the run
// after it, and a sign after a final e or E with the run after that, belong
// to it, as in 1.5, .5, 2e-3 and 6.02E+23.
std::size_t number_end(std::string_view line, std::size_t start, std::size_t j) {
  std::string_view run = line.substr(start, j - start);
  if (run.size() >= 2 && run[0] == '0' &&
      (run[1] == 'x' || run[1] == 'X' || run[1] == 'b' || run[1] == 'B'))
    return j;
  if (j < line.size() && line[j] == '.' && line[start] != '.') j = alnum_end(line, j + 1);
  char last = line[j - 1];
  if ((last == 'e' || last == 'E') && j + 1 < line.size() && (line[j] == '+' || line[j] == '-') &&
      is_digit(line[j + 1]))
    j = alnum_end(line, j + 1);
  return j;
}

std::string quoted_char(unsigned char c) {
  char buf[16];
  if (c >= 0x20 && c < 0x7F)
    std::snprintf(buf, sizeof buf, "'%c'", c);
  else
    std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
  return buf;
}

}  // namespace

std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    int column = static_cast<int>(i) + 1;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    bool point_number = c == '.' && i + 1 < line.size() && is_digit(line[i + 1]);
    if (is_alnum(c) || point_number) {
      bool number = is_digit(c) || point_number;
      std::size_t j = alnum_end(line, i + point_number);
      if (number) j = number_end(line, i, j);
      out.push_back({number ? Tok::Number : Tok::Ident, line.substr(i, j - i), column});
      i = j;
      continue;
    }
    bool matched = false;
    for (const Spelling& op : operators) {
      if (line.substr(i, op.text.size()) == op.text) {
        out.push_back({op.kind, line.substr(i, op.text.size()), column});
        i += op.text.size();
        matched = true;
        break;
      }
    }
    if (!matched)
      throw CalcError(column, "unexpected character " + quoted_char(static_cast<unsigned char>(c)));
  }
  out.push_back({Tok::End, line.substr(i), static_cast<int>(i) + 1});
  return out;
}

std::string describe(const Token& t) {
  if (t.kind == Tok::End) return "end of input";
  return "'" + std::string(t.text) + "'";
}

}  // namespace oxkcalc
