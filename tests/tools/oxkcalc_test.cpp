// The calculator driven as a process: tables of expressions with their
// output, of errors with their messages and exit statuses, very large
// results checked against residues computed here independently, and the
// standard input and terminal modes.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.hpp"

namespace {

using calctest::Outcome;
using calctest::run;

struct Row {
  std::vector<std::string> args;
  std::string out;
};

// A failing row shows its arguments (cut short when long).
void print_args(const std::vector<std::string>& args, std::ostream* os) {
  for (const std::string& a : args) *os << "[" << (a.size() > 60 ? a.substr(0, 60) + "..." : a) << "] ";
}
void PrintTo(const Row& row, std::ostream* os) { print_args(row.args, os); }

// ---- Expressions and their values -----------------------------------------

std::string nested(int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); }

const std::vector<Row> expression_rows = {
    // Literals: decimal, hexadecimal, binary and octal through base-0 reading.
    {{"255"}, "255\n"},
    {{"0xff"}, "255\n"},
    {{"0XfF"}, "255\n"},
    {{"0b11111111"}, "255\n"},
    {{"0377"}, "255\n"},
    {{"0"}, "0\n"},
    {{"0x10 + 0b10 + 010"}, "26\n"},
    // Precedence and associativity as in C.
    {{"1 + 2 * 3"}, "7\n"},
    {{"(1 + 2) * 3"}, "9\n"},
    {{"2 - 3 - 4"}, "-5\n"},
    {{"100 / 10 / 5"}, "2\n"},
    {{"1 << 2 + 1"}, "8\n"},
    {{"1 | 2 ^ 3 & 4"}, "3\n"},
    {{"6 & 3 == 3"}, "0\n"},
    {{"1 < 2 == 1"}, "1\n"},
    {{"3 < 2 < 1"}, "1\n"},
    {{"-2 * -3"}, "6\n"},
    {{"5 - -3"}, "8\n"},
    {{"- -5"}, "5\n"},
    {{"+7"}, "7\n"},
    {{"-(1 + 2) * 2"}, "-6\n"},
    // Truncating division and remainder, signs as in C.
    {{"7 / 2"}, "3\n"},
    {{"-7 / 2"}, "-3\n"},
    {{"7 / -2"}, "-3\n"},
    {{"-7 / -2"}, "3\n"},
    {{"7 % -3"}, "1\n"},
    {{"-7 % 3"}, "-1\n"},
    {{"-7 % -3"}, "-1\n"},
    {{"-(1 << 64) / 3"}, "-6148914691236517205\n"},
    {{"(1 << 64) % 1000"}, "616\n"},
    // Shifts: left is a product by 2^n, right a floor division.
    {{"1 << 64"}, "18446744073709551616\n"},
    {{"-8 >> 1"}, "-4\n"},
    {{"-7 >> 1"}, "-4\n"},
    {{"-1 >> 100"}, "-1\n"},
    {{"1 >> 100"}, "0\n"},
    {{"-1 >> 10000000000000"}, "-1\n"},
    {{"0 << 10000000000000"}, "0\n"},
    {{"-(1 << 40) >> 3"}, "-137438953472\n"},
    // Bit operations on the infinite two's-complement form.
    {{"~5"}, "-6\n"},
    {{"~-1"}, "0\n"},
    {{"~0"}, "-1\n"},
    {{"-5 & 0xff"}, "251\n"},
    {{"-3 & -5"}, "-7\n"},
    {{"5 | -8"}, "-3\n"},
    {{"-6 | -3"}, "-1\n"},
    {{"-5 ^ -3"}, "6\n"},
    {{"0 ^ -7"}, "-7\n"},
    {{"((1 << 128) - 1) & ((1 << 64) + 1)"}, "18446744073709551617\n"},
    {{"-(1 << 32) & ((1 << 32) + 5)"}, "4294967296\n"},
    // Comparisons give 1 or 0.
    {{"2 >= 2"}, "1\n"},
    {{"2 > 2"}, "0\n"},
    {{"3 != 3"}, "0\n"},
    {{"3 <= 2"}, "0\n"},
    {{"-(1 << 70) < -(1 << 69)"}, "1\n"},
    {{"(1 << 70) == (1 << 70)"}, "1\n"},
    // Variables, the previous result and calls.
    {{"x = 5"}, ""},
    {{"x = 5", "x * x"}, "25\n"},
    {{"a = b = 4", "a * b"}, "16\n"},
    {{"6 * 7", "_ + 0", "_ * 2"}, "42\n42\n84\n"},
    {{"x = 3", "_ + 1"}, "4\n"},
    {{"n1_ = 2", "n1_ + n1_"}, "4\n"},
    {{"abs(-(1 << 70))"}, "1180591620717411303424\n"},
    {{"abs(12) + abs(-12)"}, "24\n"},
    // White space anywhere between tokens.
    {{"  \t1+\t2  "}, "3\n"},
    {{"   "}, ""},
    // The deepest nesting allowed.
    {{nested(256)}, "1\n"},
    {{std::string(256, '~') + "7"}, "7\n"},
    // Output bases.
    {{"--base", "36", "35"}, "z\n"},
    {{"--base=62", "35", "36", "61"}, "Z\na\nz\n"},
    {{"--hex", "-255"}, "-ff\n"},
    {{"-x", "1 << 64"}, "10000000000000000\n"},
    {{"--binary", "5", "-5"}, "101\n-101\n"},
    {{"--base", "2", "0"}, "0\n"},
};

class Expressions : public ::testing::TestWithParam<Row> {};

TEST_P(Expressions, PrintTheValueAndSucceed) {
  const Row& row = GetParam();
  Outcome o = run(row.args);
  EXPECT_EQ(o.out, row.out);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Expressions, ::testing::ValuesIn(expression_rows));

// ---- Errors ---------------------------------------------------------------

struct ErrorRow {
  std::vector<std::string> args;
  std::string err;
  int status;
  std::string out = "";  // what the other expressions printed
};

const std::vector<ErrorRow> error_rows = {
    // Zero divisors are refused before the library sees them.
    {{"1 / 0"}, "oxkcalc: column 3: division by zero\n", 1},
    {{"7 % (3 - 3)"}, "oxkcalc: column 3: remainder by zero\n", 1},
    {{"(1 << 200) / ((1 << 200) & 0)"}, "oxkcalc: column 12: division by zero\n", 1},
    // Syntax: the column and what was expected there.
    {{"(1 + 2"}, "oxkcalc: column 7: expected ')' to match '(' at column 1, found end of input\n", 1},
    {{"1 +"}, "oxkcalc: column 4: expected a number, a name or '(', found end of input\n", 1},
    {{"1 2"}, "oxkcalc: column 3: expected an operator or end of input, found '2'\n", 1},
    {{"1 + 2)"}, "oxkcalc: column 6: expected an operator or end of input, found ')'\n", 1},
    {{"* 3"}, "oxkcalc: column 1: expected a number, a name or '(', found '*'\n", 1},
    {{"()"}, "oxkcalc: column 2: expected a number, a name or '(', found ')'\n", 1},
    {{"1 = 2"}, "oxkcalc: column 3: expected a name on the left of '='\n", 1},
    {{"2 $ 3"}, "oxkcalc: column 3: unexpected character '$'\n", 1},
    {{"1 && 2"}, "oxkcalc: column 4: expected a number, a name or '(', found '&'\n", 1},
    {{"abs(1"}, "oxkcalc: column 6: expected ')' to close the arguments of abs, found end of input\n", 1},
    {{nested(300)}, "oxkcalc: column 257: expression nested too deeply\n", 1},
    {{std::string(300, '~') + "1"}, "oxkcalc: column 257: expression nested too deeply\n", 1},
    // Malformed numbers.
    {{"09"}, "oxkcalc: column 1: malformed number '09'\n", 1},
    {{"0b102"}, "oxkcalc: column 1: malformed number '0b102'\n", 1},
    {{"1 + 0x"}, "oxkcalc: column 5: malformed number '0x'\n", 1},
    {{"12abc"}, "oxkcalc: column 1: malformed number '12abc'\n", 1},
    // Names.
    {{"y + 1"}, "oxkcalc: column 1: unknown variable 'y'\n", 1},
    {{"_"}, "oxkcalc: column 1: no previous result for '_'\n", 1},
    {{"gcd(4, 6)"}, "oxkcalc: column 1: unknown function 'gcd'\n", 1},
    {{"abs(1, 2)"}, "oxkcalc: column 1: abs() takes 1 argument, given 2\n", 1},
    // Results beyond the largest integer record, and bad shift counts.
    {{"1 << 1000000000000"}, "oxkcalc: column 3: result too large\n", 1},
    {{"1 << (1 << 32)"}, "oxkcalc: column 3: result too large\n", 1},
    {{"3 << 4294967295"}, "oxkcalc: column 3: result too large\n", 1},
    {{"1 << -1"}, "oxkcalc: column 3: negative shift count\n", 1},
    {{"1 >> -1"}, "oxkcalc: column 3: negative shift count\n", 1},
    // One failing argument among several: the others still print.
    {{"1", "1 / 0", "2"}, "oxkcalc: argument 2, column 3: division by zero\n", 1, "1\n2\n"},
    // After --, -x is an expression naming the variable x, not the option.
    {{"--", "-x"}, "oxkcalc: column 2: unknown variable 'x'\n", 1},
    // Bad usage.
    {{"--base", "1", "5"}, "oxkcalc: the base must be 2 to 62, not '1'\n", 2},
    {{"--base=63", "5"}, "oxkcalc: the base must be 2 to 62, not '63'\n", 2},
    {{"--base"}, "oxkcalc: --base needs a value\n", 2},
    {{"--summary=0", "5"}, "oxkcalc: --summary takes a digit count from 1, not '0'\n", 2},
    {{"--frobnicate"}, "oxkcalc: unknown option '--frobnicate'\n", 2},
};

void PrintTo(const ErrorRow& row, std::ostream* os) { print_args(row.args, os); }

class Errors : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(Errors, PrintOneLineAndExitWithTheirStatus) {
  const ErrorRow& row = GetParam();
  Outcome o = run(row.args);
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.status, row.status);
  if (row.status == 2) {
    // The message, then the usage line.
    EXPECT_EQ(o.err.substr(0, row.err.size()), row.err);
    EXPECT_NE(o.err.find("usage: oxkcalc"), std::string::npos);
    EXPECT_EQ(o.out, "");
  } else {
    EXPECT_EQ(o.err, row.err);
    EXPECT_EQ(o.out, row.out);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Errors, ::testing::ValuesIn(error_rows));

// ---- Very large results ---------------------------------------------------

// Residues of a printed number, from its digits, and of powers, by square
// and multiply; p < 2^32 keeps every product within 64 bits.
std::uint64_t residue_of_text(const std::string& text, unsigned base, std::uint64_t p) {
  std::uint64_t r = 0;
  bool negative = false;
  for (char c : text) {
    if (c == '-') {
      negative = true;
      continue;
    }
    unsigned d = c <= '9' ? unsigned(c - '0') : c <= 'Z' ? unsigned(c - 'A' + 10) : unsigned(c - 'a' + 10);
    r = (r * base + d) % p;
  }
  return negative ? (p - r) % p : r;
}

std::uint64_t power_mod(std::uint64_t b, std::uint64_t e, std::uint64_t p) {
  std::uint64_t r = 1 % p;
  b %= p;
  for (; e; e >>= 1) {
    if (e & 1) r = r * b % p;
    b = b * b % p;
  }
  return r;
}

const std::uint64_t primes[] = {4294967291u, 4294967279u, 1000000007u, 998244353u};

// Checks text (one result and a newline) against base^exponent + addend.
void expect_power(const std::string& printed, unsigned radix, std::uint64_t base,
                  std::uint64_t exponent, std::int64_t addend, std::size_t digits) {
  ASSERT_FALSE(printed.empty());
  ASSERT_EQ(printed.back(), '\n');
  std::string text = printed.substr(0, printed.size() - 1);
  EXPECT_EQ(text.size(), digits);
  for (std::uint64_t p : primes) {
    std::uint64_t want = (power_mod(base, exponent, p) + p + addend % std::int64_t(p)) % p;
    EXPECT_EQ(residue_of_text(text, radix, p), want) << "modulo " << p;
  }
}

TEST(LargeResults, MersennePrime521PrintsExactly) {
  Outcome o = run({"(1 << 521) - 1"});
  EXPECT_EQ(o.out,
            "6864797660130609714981900799081393217269435300143305409394463459185543183397656052122559640"
            "661454554977296311391480858037121987999716643812574028291115057151\n");
  expect_power(o.out, 10, 2, 521, -1, 157);
  EXPECT_EQ(o.status, 0);
}

TEST(LargeResults, PowerOfTwoHasItsDigitCountLeadingDigitsAndResidues) {
  // 2^100000 has floor(100000 log10 2) + 1 = 30103 digits.
  Outcome o = run({"1 << 100000"});
  ASSERT_EQ(o.status, 0);
  expect_power(o.out, 10, 2, 100000, 0, 30103);
  double frac = 100000 * std::log10(2.0) - 30102;
  long lead = static_cast<long>(std::floor(std::pow(10.0, frac) * 1e5));
  EXPECT_EQ(o.out.substr(0, 6), std::to_string(lead));
  // The last 12 digits are 2^100000 mod 10^12.
  std::uint64_t low = 1;
  for (int i = 0; i < 100000; ++i) low = low * 2 % 1000000000000ull;
  EXPECT_EQ(o.out.substr(o.out.size() - 13, 12), std::to_string(low));
}

// x = 3, then k lines x = x * x: x is 3^(2^k).
std::string squarings(int k) {
  std::string s = "x = 3\n";
  for (int i = 0; i < k; ++i) s += "x = x * x\n";
  return s;
}

TEST(LargeResults, RepeatedSquaringOverStandardInput) {
  // 3^(2^17) by seventeen squarings, then divisions of a product of it by it.
  std::string input = squarings(17) +
                      "x\n"
                      "x % 1000000007\n"
                      "(x * x + 12345) / x == x\n"
                      "(x * x + 12345) % x\n"
                      "-(x * x + 12345) / x == -x\n";
  Outcome o = run({}, input);
  ASSERT_EQ(o.status, 0) << o.err;
  std::size_t end = o.out.find('\n');
  ASSERT_NE(end, std::string::npos);
  // 131072 log10 3 = 62537.2, so 3^131072 has 62538 digits.
  expect_power(o.out.substr(0, end + 1), 10, 3, 131072, 0, 62538);
  EXPECT_EQ(o.out.substr(end + 1),
            std::to_string(power_mod(3, 131072, 1000000007)) + "\n1\n12345\n1\n");

  // 131072 log2 3 = 207744.2, so 207745 bits and 51937 hexadecimal digits.
  Outcome hex = run({"--hex"}, squarings(17) + "x\n");
  ASSERT_EQ(hex.status, 0);
  expect_power(hex.out, 16, 3, 131072, 0, 51937);
}

TEST(LargeResults, LongLiteralsReadBackUnchanged) {
  std::string dec = "9";
  for (int i = 0; i < 4000; ++i) dec += "0123456789";
  Outcome o = run({dec + " + 0", dec + " * 1000 + 7"});
  EXPECT_EQ(o.out, dec + "\n" + dec + "007\n");
  std::string hex = "0xf";
  for (int i = 0; i < 3000; ++i) hex += "0123456789abcdef";
  Outcome h = run({"--hex", hex, "-" + hex + " << 4"});
  EXPECT_EQ(h.out, hex.substr(2) + "\n-" + hex.substr(2) + "0\n");
  EXPECT_EQ(o.status | h.status, 0);
}

TEST(LargeResults, SummaryShowsEdgesAndDigitCount) {
  Outcome full = run({"(1 << 521) - 1"});
  Outcome s = run({"--summary", "(1 << 521) - 1", "-(1 << 521)", "12345678901234567890123"});
  std::string text = full.out.substr(0, 157);
  EXPECT_EQ(s.out, text.substr(0, 10) + "..." + text.substr(147) + " (157 digits)\n" + "-" +
                       text.substr(0, 10) + "..." + "1115057152 (157 digits)\n" +
                       "12345678901234567890123\n");
  Outcome k = run({"--summary=3", "1 << 100"});
  EXPECT_EQ(k.out, "126...376 (31 digits)\n");
  EXPECT_EQ(s.status | k.status, 0);
}

// ---- Standard input, the terminal and the other modes ----------------------

TEST(Modes, StandardInputKeepsVariablesAndReportsEachFailingLine) {
  Outcome o = run({}, "x = 6\nx * 7\n\nfoo\n_ + 1\n1 / (x - 6)\nx\n");
  EXPECT_EQ(o.out, "42\n43\n6\n");
  EXPECT_EQ(o.err,
            "oxkcalc: line 4, column 1: unknown variable 'foo'\n"
            "oxkcalc: line 6, column 3: division by zero\n");
  EXPECT_EQ(o.status, 1);
}

TEST(Modes, StandardInputWithoutErrorsSucceedsWhateverTheLineEnds) {
  Outcome o = run({}, "1 + 1\r\n2 * 2\n3 << 1");
  EXPECT_EQ(o.out, "2\n4\n6\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
  Outcome empty = run({}, "");
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.status, 0);
}

TEST(Modes, ArbitraryBytesAreReportedNotFollowed) {
  Outcome o = run({}, std::string("1 \0 2\n\xff\n2\n", 10));
  EXPECT_EQ(o.out, "2\n");
  EXPECT_EQ(o.err,
            "oxkcalc: line 1, column 3: unexpected character byte 0x00\n"
            "oxkcalc: line 2, column 1: unexpected character byte 0xFF\n");
  EXPECT_EQ(o.status, 1);
}

TEST(Modes, TerminalPromptCarriesOnAfterAnError) {
  Outcome o = calctest::run_on_terminal({}, "2 + 2\n1 / 0\n3 * 3\n");
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "> 4\n> > 9\n> \n");
  EXPECT_EQ(o.err, "oxkcalc: column 3: division by zero\n");
}

TEST(Modes, HelpAndVersionSucceed) {
  Outcome h = run({"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("truncate toward zero"), std::string::npos);
  EXPECT_NE(h.out.find("--base N"), std::string::npos);
  Outcome v = run({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "oxkcalc 5.0.0 (Oxken 5.0.0)\n");
}

// ---- A fuzz run of the parser (by hand: --gtest_also_run_disabled_tests) ---

// Random lines of tokens and stray bytes through one process: every line
// must end in a result or a one-line error, never a crash.
TEST(Fuzz, DISABLED_RandomLinesNeverCrash) {
  static const char* pieces[] = {"0", "1", "7", "255", "0x", "0xff", "0b1", "0b2", "09", "x", "_",
                                 "abs", "gcd", "(", ")", ",", "+", "-", "*", "/", "%", "<<", ">>",
                                 "&", "|", "^", "~", "<", "<=", ">", ">=", "==", "!=", "=", " ",
                                 "\t", "$", "\x01", "\xff", "99999999999999999999", "-1"};
  std::mt19937 gen(20261222);
  for (int round = 0; round < 20; ++round) {
    std::string input;
    int lines = 0;
    for (int l = 0; l < 500; ++l, ++lines) {
      int n = static_cast<int>(gen() % 24);
      for (int t = 0; t < n; ++t) input += pieces[gen() % (sizeof pieces / sizeof *pieces)];
      input += '\n';
    }
    Outcome o = run({}, input);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(o.signal, 0);
    ASSERT_TRUE(o.status == 0 || o.status == 1);
    std::size_t start = 0;
    while (start < o.err.size()) {
      std::size_t end = o.err.find('\n', start);
      ASSERT_NE(end, std::string::npos);
      ASSERT_EQ(o.err.compare(start, 14, "oxkcalc: line "), 0) << o.err.substr(start, end - start);
      start = end + 1;
    }
  }
}

}  // namespace
