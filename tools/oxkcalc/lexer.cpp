// The lexer: one pass over the line, longest operator first.
#include "lexer.hpp"

#include "error.hpp"

#include <cstdio>

namespace oxkcalc {
namespace {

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
    if (is_alnum(c)) {
      std::size_t j = i;
      while (j < line.size() && is_alnum(line[j])) ++j;
      out.push_back({is_digit(c) ? Tok::Number : Tok::Ident, line.substr(i, j - i), column});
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
