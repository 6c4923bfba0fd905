/*
 * Defines the fixed texts that main prints: --help writes all three in a row, and a usage error
 * writes the usage alone after its message. Including the header also matters for linking, since a
 * const at namespace scope is private to its source file unless an earlier extern declaration says
 * otherwise.
 */
#include "help.hpp"

namespace oxkcalc {

// Keeps its own final newline, as usage_error prints nothing after it.
const char* const usage_text = "usage: oxkcalc [options] [--] [expression ...]\n";

// The closing empty line sets this apart from language_text, which --help prints next. The last
// entry matters for names: -x alone selects base 16, so negating a variable x takes "-- -x", while
// -5 needs no "--".
const char* const options_text =
    "Evaluates integer expressions of any size exactly.\n"
    "\n"
    "With expressions as arguments, prints the value of each in turn. Without,\n"
    "reads lines from the standard input. On a terminal it prompts and edits the\n"
    "line (arrow keys, and a history kept in $XDG_STATE_HOME/oxkcalc/history or\n"
    "~/.local/state/oxkcalc/history); Ctrl-C discards the line being typed or\n"
    "stops a computation, Ctrl-D or quit ends the session.\n"
    "\n"
    "Options:\n"
    "  --base N, --base=N   print results in base N, 2 to 62 (default 10)\n"
    "  -x, --hex            print results in base 16\n"
    "  --binary             print results in base 2\n"
    "  -s, --summary[=K]    print results of many digits as their first and last\n"
    "                       K digits (default 10) and their number of digits\n"
    "  --digits             print only the number of digits of each result\n"
    "  --time               print on standard error how long each statement took\n"
    "                       to evaluate and to print\n"
    "  -h, --help           show this help\n"
    "  -V, --version        show the version\n"
    "  --                   end of options (for an expression such as -x)\n"
    "\n";

// Holds bare % signs, so print it with fputs or through "%s", never as a printf format. The
// examples follow from the grammar: 2**3**2 is 2**9 = 512, 2^100 is binary 10 xor 1100100 =
// 1100110, or 102, and 5!=120 is a comparison because the lexer tries "!=" before "!".
const char* const language_text =
    "Expressions:\n"
    "  numbers     decimal 255, hexadecimal 0xff, binary 0b11111111, octal 0377\n"
    "  operators   from loosest to tightest, as in C:\n"
    "                |   ^   &   == !=   < <= > >=   << >>   + -   * / %\n"
    "              then the unary - + ~, the power ** and the factorial !;\n"
    "              comparisons give 1 or 0\n"
    "  n!          the factorial: 5! = 120 (but 5!=120 compares 5 with 120)\n"
    "  a ** b      the power, right-associative and tighter than unary minus as\n"
    "              in Python: -2**2 = -4, 2**3**2 = 512\n"
    "  a ^ b       exclusive or, as in C: 2^100 is 102, the power is 2**100\n"
    "  / and %     truncate toward zero, as in C: -7 / 2 = -3, -7 % 2 = -1\n"
    "  >>          shifts toward minus infinity: -7 >> 1 = -4\n"
    "  & | ^ ~     act on the infinite two's-complement form: -1 & 5 = 5\n"
    "  x = expr    stores a variable (prints nothing); _ is the previous result\n"
    "  a; b        several statements on a line; # starts a comment\n"
    "\n"
    "Functions:\n"
    "  abs(x)  min(x, ...)  max(x, ...)\n"
    "  pow(a, b)       a**b\n"
    "  pow(a, b, m)    a**b mod |m| in [0, |m|); b < 0 through the inverse of a\n"
    "  fac(n)          n!\n"
    "  binomial(n, k)  n choose k, for any n and k >= 0\n"
    "  fib(n), lucas(n)  the Fibonacci and Lucas numbers, n >= 0\n"
    "  gcd(x, ...), lcm(x, ...)  never negative\n"
    "  gcdext(a, b)    g, s, t with g = gcd(a, b) = s a + t b\n"
    "  invert(x, n)    the inverse of x modulo |n|, in [0, |n|)\n"
    "  jacobi(a, b)    the Jacobi symbol, b odd and positive\n"
    "  kronecker(a, b) the Kronecker symbol, any a and b\n"
    "  bits(x)         the bit length of |x|: bits(255) = 8, bits(0) = 0\n"
    "  popcount(x)     the number of one bits of x >= 0\n"
    "\n"
    "Commands: help, quit, exit.\n";

}  // namespace oxkcalc
