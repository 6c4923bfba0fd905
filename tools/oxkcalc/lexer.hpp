// Splits one line of input into tokens. A number token is the maximal run of
// letters and digits that starts with a digit, with, for decimal numbers, a
// point and a signed exponent (1.5e-3; also .5); its text is read later, an
// integer by the library's base-0 parser, which takes the 0x, 0b and 0
// prefixes, a float by its float reader. A '#' starts a comment that runs to
// the end of the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace oxkcalc {

enum class Tok {
  Number, Ident,
  Plus, Minus, Star, Slash, Percent, Shl, Shr, Power, Bang,
  Amp, Pipe, Caret, Tilde,
  Lt, Le, Gt, Ge, EqEq, Ne,
  Assign, LParen, RParen, Comma, Semicolon,
  End,
};

struct Token {
  Tok kind;
  std::string_view text;  // a view into the line being tokenized
  int column;             // 1-based
};

// Throws CalcError on a character that starts no token.
std::vector<Token> tokenize(std::string_view line);

// How a token reads in a message: 'text', or "end of input".
std::string describe(const Token& t);

}  // namespace oxkcalc
