// The calculator driven as a process: tables of expressions with their
// output, of errors with their messages and exit statuses, very large
// results checked against residues computed here independently, and the
// standard input and terminal modes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <cstdio>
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
    {{"bits(255)", "bits(-256)", "bits(0)", "bits(1 << 100)"}, "8\n9\n0\n101\n"},
    {{"popcount(0)", "popcount(0xf0f)", "popcount((1 << 100) - 1)"}, "0\n8\n100\n"},
    {{"min(3, -(1 << 70), 2)", "max(5)", "max(-1, -5)"}, "-1180591620717411303424\n5\n-1\n"},
    // Powers whose base is 0, 1 or -1 take any exponent; ** binds tighter
    // than unary minus and ! is a factorial only where != cannot be read.
    {{"0**0", "0**(1 << 100)", "1**(1 << 70)"}, "1\n0\n1\n"},
    {{"(-1)**(1 << 100)", "(-1)**((1 << 70) + 1)", "-1**2", "-(-1)**3"}, "1\n-1\n-1\n1\n"},
    {{"5!=120", "5 != 5"}, "1\n0\n"},
    {{"-2**2", "2**3**2", "(-2)**3", "(-2)**4", "2**-0", "-2**-0"}, "-4\n512\n-8\n16\n1\n-1\n"},
    {{"2**100", "pow(3, 40)", "pow(-10, 3) + 1"},
     "1267650600228229401496703205376\n12157665459056928801\n-999\n"},
    {{"5!", "0!", "3!**2", "2**3!", "-3!", "fac(20)"}, "120\n1\n36\n64\n-6\n2432902008176640000\n"},
    // Binomials for any n, k >= 0: negative n by reflection, k > n >= 0 is 0,
    // and k near a large n through n - k.
    {{"binomial(100, 50)", "binomial(-3, 2)", "binomial(-1, 5)", "binomial(5, 7)", "binomial(7, 0)",
      "binomial(1 << 100, (1 << 100) - 1)"},
     "100891344545564193334812497256\n6\n-1\n0\n1\n1267650600228229401496703205376\n"},
    {{"fib(0)", "fib(1)", "fib(47)", "fib(48)", "fib(100)"},
     "0\n1\n2971215073\n4807526976\n354224848179261915075\n"},
    {{"lucas(0)", "lucas(1)", "lucas(100)"}, "2\n1\n792070839848372253127\n"},
    // Number theory: gcd and lcm of any count, never negative.
    {{"gcd(12, 18)", "gcd(-12)", "gcd(0, 0)", "gcd(2**100, 6**50, 12)", "lcm(4, 6, 10)", "lcm(0, 5)",
      "lcm(-4, 6)"},
     "6\n12\n0\n4\n60\n0\n12\n"},
    {{"gcd(fib(3000), fib(2000)) == fib(1000)", "lcm(2**1000, 3**1000) == 6**1000"}, "1\n1\n"},
    // gcdext gives g, s, t with g = s a + t b, which print and store as a list.
    {{"gcdext(240, 46)", "gcdext(0, 0)", "gcdext(-5, -5)", "x = gcdext(5, 3)", "x"},
     "2, -9, 47\n0, 1, 0\n5, -1, 0\n1, -1, 2\n"},
    {{"invert(3, 7)", "invert(3, -7)", "m = 2**1279 - 1; x = 3**700; x * invert(x, m) % m"},
     "5\n5\n1\n"},
    // Modular powers in [0, |m|), negative exponents through the inverse;
    // Fermat's little theorem modulo the Mersenne prime 2^1279 - 1.
    {{"pow(3, 40, 1000)", "pow(-2, 3, 7)", "pow(-2, 2, 7)", "pow(3, -1, 7)", "pow(5, -3, -1)",
      "pow(2, 3, 24)", "pow(3, 2**1279 - 2, 2**1279 - 1)", "pow(3, -5, 2**127 - 1) * 3**5 % (2**127 - 1)"},
     "801\n6\n4\n5\n0\n8\n1\n1\n"},
    {{"jacobi(2, 15)", "jacobi(1001, 9907)", "jacobi(0, 1)", "kronecker(2, 14)", "kronecker(-1, -5)",
      "kronecker(3, 0)", "kronecker(-1, 0)"},
     "1\n-1\n1\n0\n-1\n0\n1\n"},
    // Roots: of an integer truncated toward zero in --mode=int, of a fraction
    // exact; roots of values far from powers checked against their bounds.
    {{"sqrt(0)", "sqrt(16)", "sqrt(17)", "isqrt(10**40)", "isqrt(10**40 - 1)", "sqrt(2**200) == 2**100",
      "x = 10**50 + 12345; r = isqrt(x); (r * r <= x) & (x < (r + 1)**2)"},
     "0\n4\n4\n100000000000000000000\n99999999999999999999\n1\n1\n"},
    {{"root(-27, 3)", "root(-28, 3)", "root(0, 7)", "root(5, 1)", "root(-5, 3)", "root(5, 4294967295)",
      "root(3**1000, 1000)", "root(3**1000 - 1, 1000)",
      "r = root(10**100, 7); (r**7 <= 10**100) & (10**100 < (r + 1)**7)"},
     "-3\n-3\n0\n5\n-1\n1\n3\n2\n1\n"},
    {{"isqrt(3**200000) == 3**100000", "root(7**70000, 7) == 7**10000",
      "root(7**70000 - 1, 7) == 7**10000 - 1"},
     "1\n1\n1\n"},
    {{"sqrt(rat(9, 4))", "root(rat(-8, 27), 3)", "sqrt(rat(1, 10**20))", "root(rat(16, 81), 4)"},
     "3/2\n-2/3\n1/10000000000\n2/3\n"},
    {{"--mode=rat", "sqrt(4/9)", "sqrt(16)", "root(-1/8, 3)", "isqrt(10)", "sqrt(2**100) / 2**49"},
     "2/3\n4\n-1/2\n3\n2\n"},
    // Primes: 561 is a Carmichael number, 10^6 + 3 the first prime above the
    // range decided exactly, 2^32 + 15 and 2^64 + 13 the first primes above
    // 2^32 and 2^64; the product of two Mersenne primes is composite.
    {{"isprime(2)", "isprime(1)", "isprime(0)", "isprime(-7)", "isprime(91)", "isprime(561)",
      "isprime(1000003)", "isprime(2**127 - 1)", "isprime(2**521 - 1)",
      "isprime((2**89 - 1) * (2**107 - 1))"},
     "1\n0\n0\n0\n0\n0\n1\n1\n1\n0\n"},
    {{"nextprime(-5)", "nextprime(1)", "nextprime(2)", "nextprime(7)", "nextprime(2**32)",
      "nextprime(2**64)", "nextprime(2**521 - 2) == 2**521 - 1"},
     "2\n2\n3\n11\n4294967311\n18446744073709551629\n1\n"},
    // Statements, comments and commands.
    {{"1; 2"}, "1\n2\n"},
    {{"x = 4; x * x  # a square"}, "16\n"},
    {{"1;;2;", "; ;", "# only a comment"}, "1\n2\n"},
    {{"1", "quit", "2"}, "1\n"},
    {{"3; exit; 4", "5"}, "3\n"},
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
    // Exact division with --mode=rat: fractions in lowest terms, integral
    // results as integers; the other operators still want integers.
    {{"--mode=rat", "1/3 + 1/6", "6/3", "-7/2", "7/-2", "2**-2", "(-2)**-3", "(2/3)**-2", "1/2 < 2/3",
      "1/2 == 2/4", "abs(-1/2)", "min(1/2, 1/3, 1)", "int(-7/2)", "7 % 3"},
     "1/2\n2\n-7/2\n-7/2\n1/4\n-1/8\n9/4\n1\n1\n1/2\n1/3\n-3\n1\n"},
    {{"--mode", "rat", "x = 1/3; x * 3", "-(1/2)", "_ + 1/2"}, "1\n-1/2\n0\n"},
    // rat() and int() convert in any mode.
    {{"rat(1, 3) + rat(1, 6)", "7/2", "rat(7, 2) * 2", "rat(3)", "int(rat(22, 7))", "rat(1, 2) ** -1",
      "rat(-1, -3)", "rat(2, -4)", "max(rat(1, 2), 0)", "int(-5)"},
     "1/2\n3\n7\n3\n3\n2\n1/3\n-1/2\n1/2\n-5\n"},
    {{"--hex", "--mode=rat", "255/256"}, "ff/100\n"},
    {{"--summary=3", "--mode=rat", "(2**100 + 1)/3**70"},
     "126...377 (31 digits)/250...849 (34 digits)\n"},
    {{"--digits", "--mode=rat", "1/3**100"}, "1/48\n"},
    // Digit counts in the output base, without the sign.
    {{"--digits", "1 << 1000", "-12345", "0"}, "302\n5\n1\n"},
    {{"--digits", "--hex", "255", "1 << 64"}, "2\n17\n"},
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

// ---- Floats -----------------------------------------------------------------

// The digits below are those of the exact values, rounded half up at the
// count shown (38 significant digits for the default 128 bits, 19 for 64,
// 77 for 256), checked with Python's decimal module at 400 digits, and none
// lies within the few units of 2^-128 that truncating operations lose from a
// rounding boundary.
const std::vector<Row> float_rows = {
    // '/' on integers, their negative powers and sqrt give floats; exact
    // operations on integers stay exact.
    {{"--mode=float", "1/3", "2/3", "1/7", "10/3", "355/113", "7/2", "6/3", "2**-1", "7 % 3", "2**70"},
     "0.33333333333333333333333333333333333333\n0.66666666666666666666666666666666666667\n"
     "0.14285714285714285714285714285714285714\n3.3333333333333333333333333333333333333\n"
     "3.1415929203539823008849557522123893805\n3.5\n2.0\n0.5\n1\n1180591620717411303424\n"},
    {{"--mode=float", "sqrt(2)", "sqrt(3)", "sqrt(0.5)", "sqrt(16)", "sqrt(rat(9, 4))", "sqrt(0)"},
     "1.4142135623730950488016887242096980786\n1.7320508075688772935274463415058723669\n"
     "0.70710678118654752440084436210484903928\n4.0\n1.5\n0.0\n"},
    // Literals with a point or an exponent; the positional form from 10^-6
    // to below 10^21, the exponent form beyond.
    {{"--mode=float", "1.5", "0.1", ".5", "1.", "1.e2", ".25e1", "1.5e3", "6.02E+23", "1e-7", "1e-6",
      "1e20", "1e21", "123456789012345678901.5", "0.0", "-0.0", "0.0 - 2.5"},
     "1.5\n0.1\n0.5\n1.0\n100.0\n2.5\n1500.0\n6.02e23\n1e-7\n0.000001\n"
     "100000000000000000000.0\n1e21\n123456789012345678901.5\n0.0\n0.0\n-2.5\n"},
    {{"--mode=float", "2.0**100", "2.0**-100", "float(2**1000)", "10.0**-5", "1e-6 / 10", "1e20 + 1"},
     "1.267650600228229401496703205376e30\n7.8886090522101180541172856528278622967e-31\n"
     "1.0715086071862673209484250490600018106e301\n0.00001\n1e-7\n100000000000000000001.0\n"},
    // Powers take integer exponents, or floats of integral value.
    {{"--mode=float", "1.5**10", "(-1.5)**3", "2.0**-3", "2**3.0", "(-2.0)**2.0", "pow(1.5, 2)", "0.0**0",
      "1.0**(1 << 40)", "(-1.0)**((1 << 40) + 1)", "-1.5**2"},
     "57.6650390625\n-3.375\n0.125\n8.0\n4.0\n2.25\n1.0\n1.0\n-1.0\n-2.25\n"},
    // The far ends of the exponent range read and print exactly.
    {{"1e600000000", "-1.5e-600000000"}, "1e600000000\n-1.5e-600000000\n"},
    // Comparisons of floats with integers and fractions are exact: 1/3.0 is
    // below 1/3, 2.0**200 is 2**200.
    {{"2**200 + 1 > 2.0**200", "2**200 == 2.0**200", "rat(1, 3) > 1/3.0", "1.5 == rat(3, 2)", "1.5 < 2",
      "-0.5 < rat(-1, 3)", "min(1.5, 1, 2)", "max(2.5, rat(5, 2), 2)", "abs(-2.5)"},
     "1\n1\n1\n1\n1\n1\n1\n2.5\n2.5\n"},
    // Variables and the previous result keep floats.
    {{"--mode=float", "x = 1.5; x * x", "_ + 1", "-_"}, "2.25\n3.25\n-3.25\n"},
    // Conversions in every mode: a literal with a point is a float, float(x)
    // makes one, int(x) truncates toward zero and rat(x) is a float's exact
    // binary value (0.1 read at 128 bits is floor(2^192 / 10) / 2^192).
    {{"1.5 + 1", "7/2", "float(7)/2", "float(1)", "float(rat(1, 3))", "int(-2.5)", "int(2.0**100 + 0.5)",
      "rat(0.75)", "rat(1.5, 0.5)", "rat(1, 3) + 0.5"},
     "2.5\n3\n3.5\n1.0\n0.33333333333333333333333333333333333333\n-2\n"
     "1267650600228229401496703205376\n3/4\n3\n0.83333333333333333333333333333333333333\n"},
    {{"rat(0.1)"},
     "627710173538668076383578942320766641610235544446403451289/"
     "6277101735386680763835789423207666416102355444464034512896\n"},
    {{"--mode=rat", "1/3 + 0.5", "int(7/2 + 0.75)", "2**-2 * 1.0"},
     "0.83333333333333333333333333333333333333\n4\n0.25\n"},
    // The precision sets the digits: floor(BITS log10 2) of them.
    {{"--mode=float", "--prec=64", "1/3", "sqrt(2)"}, "0.3333333333333333333\n1.414213562373095049\n"},
    {{"--mode=float", "--prec", "256", "sqrt(2)"},
     "1.4142135623730950488016887242096980785696718753769480731766797379907324784621\n"},
    {{"--mode=float", "--prec=10", "2/3"}, "0.667\n"},
    {{"--mode=float", "--prec=1", "2/3"}, "0.7\n"},
    {{"float(1)/3", "--prec=64"}, "0.3333333333333333333\n"},
    // --digits=N rounds half up once, carrying through every digit.
    {{"--mode=float", "--digits=5", "2/3", "1/7 * 1e30", "99999.5", "-99999.4"},
     "0.66667\n1.4286e29\n100000.0\n-99999.0\n"},
    {{"--mode=float", "--prec=256", "--digits=60", "sqrt(2)"},
     "1.41421356237309504880168872420969807856967187537694807317668\n"},
    // Past the precision's digits (40 at 128 bits) the count is cut.
    {{"--mode=float", "--digits=100", "0.1", "1/3"}, "0.1\n0.3333333333333333333333333333333333333333\n"},
    {{"--digits", "--mode=float", "1/3", "1.5", "0.0"}, "38\n2\n1\n"},
    // Other bases: digits of the base and an exponent, a power of the base
    // in decimal, after an @.
    {{"--hex", "--mode=float", "255.5", "1/3", "2.0**-100", "2.0**200"},
     "ff.8\n0.55555555555555555555555555555555\n1@-25\n1@50\n"},
    {{"--binary", "1.5", "-0.25"}, "1.1\n-0.01\n"},
};

INSTANTIATE_TEST_SUITE_P(Floats, Expressions, ::testing::ValuesIn(float_rows));

TEST(Floats, PrecisionSetsTheDigitCount) {
  for (int bits : {1, 53, 64, 100, 128, 1000, 4000}) {
    SCOPED_TRACE("--prec=" + std::to_string(bits));
    auto digits = static_cast<std::size_t>(std::max(1.0, std::floor(bits * std::log10(2.0))));
    Outcome o = run({"--mode=float", "--prec=" + std::to_string(bits), "1/3", "--digits"});
    EXPECT_EQ(o.out, std::to_string(digits) + "\n");
    EXPECT_EQ(run({"--mode=float", "--prec=" + std::to_string(bits), "1/3"}).out,
              "0." + std::string(digits, '3') + "\n");
  }
}

// Comparing a float exactly with an integer holds the integer as a float,
// which for the largest integers would pass the record limit: refused with
// an error where the library would end the process.
TEST(FloatsSlow, ComparisonWithTheLargestIntegersIsRefused) {
  Outcome o = run({"x = 1 << (2**32 - 100); 1.5 < x", "x = 1 << (2**32 - 130); 1.5 < x"});
  EXPECT_EQ(o.err, "oxkcalc: argument 1, column 29: result too large\n");
  EXPECT_EQ(o.out, "1\n");
  EXPECT_EQ(o.status, 1);
}

// At 10000 bits sqrt(2) prints 3010 digits, which must be those of the
// integer root isqrt(2 * 10^6020) (3011 digits, truncated) rounded half up
// at 3010: the float root and the integer root are separate code.
TEST(Floats, SquareRootAgreesWithTheIntegerRootAtHighPrecision) {
  Outcome f = run({"--mode=float", "--prec=10000", "sqrt(2)"});
  Outcome z = run({"isqrt(2 * 10**6020)"});
  ASSERT_EQ(f.status | z.status, 0) << f.err << z.err;
  ASSERT_EQ(z.out.size(), 3012u);
  std::string want = z.out.substr(0, 3010);
  if (z.out[3010] >= '5') {
    std::size_t i = want.size();
    while (want[--i] == '9') want[i] = '0';
    ++want[i];
  }
  while (want.back() == '0') want.pop_back();
  EXPECT_EQ(f.out, want.substr(0, 1) + "." + want.substr(1) + "\n");
}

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
    {{"random(0)"}, "oxkcalc: column 1: random(n) needs n > 0\n", 1},
    {{"random(-(1 << 70))"}, "oxkcalc: column 1: random(n) needs n > 0\n", 1},
    {{"frobnicate(4)"}, "oxkcalc: column 1: unknown function 'frobnicate'\n", 1},
    {{"abz(4)"}, "oxkcalc: column 1: unknown function 'abz'; did you mean 'abs'?\n", 1},
    {{"1 + popcnt(4)"}, "oxkcalc: column 5: unknown function 'popcnt'; did you mean 'popcount'?\n", 1},
    {{"maximum(1, 2)"}, "oxkcalc: column 1: unknown function 'maximum'; did you mean 'max'?\n", 1},
    {{"abs(1, 2)"}, "oxkcalc: column 1: abs() takes 1 argument, given 2\n", 1},
    {{"min()"}, "oxkcalc: column 1: min() takes at least 1 argument, given 0\n", 1},
    {{"pow(2)"}, "oxkcalc: column 1: pow() takes 2 or 3 arguments, given 1\n", 1},
    {{"abs + 1"}, "oxkcalc: column 1: 'abs' is a function: write abs(...)\n", 1},
    {{"popcount(-1)"}, "oxkcalc: column 1: popcount of a negative number is infinite\n", 1},
    // Roots and primes: what the library would stop the process for, and
    // irrational roots where they must be exact.
    {{"sqrt(-1)"}, "oxkcalc: column 1: square root of a negative number\n", 1},
    {{"isqrt(-(1 << 100))"}, "oxkcalc: column 1: square root of a negative number\n", 1},
    {{"root(-4, 2)"}, "oxkcalc: column 1: square root of a negative number\n", 1},
    {{"root(-16, 4)"}, "oxkcalc: column 1: even root of a negative number\n", 1},
    {{"root(rat(-1, 16), 4)"}, "oxkcalc: column 1: even root of a negative number\n", 1},
    {{"root(8, 0)"}, "oxkcalc: column 1: root(a, k) needs 1 <= k < 2**32\n", 1},
    {{"root(8, -3)"}, "oxkcalc: column 1: root(a, k) needs 1 <= k < 2**32\n", 1},
    {{"root(8, 2**32)"}, "oxkcalc: column 1: root(a, k) needs 1 <= k < 2**32\n", 1},
    {{"root(8)"}, "oxkcalc: column 1: root() takes 2 arguments, given 1\n", 1},
    {{"sqrt(rat(1, 2))"},
     "oxkcalc: column 1: sqrt(x) is irrational; isqrt(x) gives its integer part, sqrt(float(x)) a "
     "float\n",
     1},
    {{"--mode=rat", "sqrt(2)"},
     "oxkcalc: column 1: sqrt(x) is irrational; isqrt(x) gives its integer part, sqrt(float(x)) a "
     "float\n",
     1},
    {{"--mode=rat", "1 + root(2, 3)"},
     "oxkcalc: column 5: root(a, k) is irrational; in --mode=int the root of an integer is "
     "truncated\n",
     1},
    {{"isqrt(rat(1, 2))"},
     "oxkcalc: column 1: this needs an integer, not a fraction (int(x) truncates one)\n", 1},
    {{"nextprime(rat(1, 2))"},
     "oxkcalc: column 1: this needs an integer, not a fraction (int(x) truncates one)\n", 1},
    {{"isprime(gcdext(1, 2))"}, "oxkcalc: column 1: a list of values is no operand\n", 1},
    {{"sqr(4)"}, "oxkcalc: column 1: unknown function 'sqr'; did you mean 'sqrt'?\n", 1},
    {{"is_prime(7)"}, "oxkcalc: column 1: unknown function 'is_prime'; did you mean 'isprime'?\n", 1},
    {{"next_prime(7)"},
     "oxkcalc: column 1: unknown function 'next_prime'; did you mean 'nextprime'?\n", 1},
    // bc's settings get a pointer to what does their job.
    {{"obase=16"},
     "oxkcalc: column 1: obase is not a setting here: start oxkcalc with --base=N to print in base N\n",
     1},
    {{"ibase = 16"},
     "oxkcalc: column 1: ibase is not a setting here: write numbers with a 0x, 0b or 0 prefix (and "
     "--base=N for the output)\n",
     1},
    // Powers and factorials refused before the library sees them.
    {{"2 ** -1"},
     "oxkcalc: column 3: negative exponent (--mode=rat gives a fraction, --mode=float a float)\n", 1},
    // Fractions where integers are wanted.
    {{"--mode=rat", "1/0"}, "oxkcalc: column 2: division by zero\n", 1},
    {{"--mode=rat", "0**-1"}, "oxkcalc: column 2: division by zero\n", 1},
    {{"rat(1, 0)"}, "oxkcalc: column 1: division by zero\n", 1},
    {{"--mode=rat", "(1/2) % 3"},
     "oxkcalc: column 7: this needs an integer, not a fraction (int(x) truncates one)\n", 1},
    {{"--mode=rat", "gcd(1/2, 4)"},
     "oxkcalc: column 1: this needs an integer, not a fraction (int(x) truncates one)\n", 1},
    {{"--mode=rat", "~(1/2)"},
     "oxkcalc: column 1: this needs an integer, not a fraction (int(x) truncates one)\n", 1},
    {{"--mode=rat", "2 ** (1/2)"}, "oxkcalc: column 3: the exponent must be an integer\n", 1},
    {{"min(gcdext(1, 2))"}, "oxkcalc: column 1: a list of values is no operand\n", 1},
    {{"2 ** (1 << 32)"}, "oxkcalc: column 3: result too large\n", 1},
    {{"3**4294967295"}, "oxkcalc: column 2: result too large\n", 1},
    {{"(-7)!"}, "oxkcalc: column 5: factorial of a negative number\n", 1},
    {{"(1 << 40)!"}, "oxkcalc: column 10: result too large\n", 1},
    {{"fac(1 << 31)"}, "oxkcalc: column 1: result too large\n", 1},
    {{"fac(-1)"}, "oxkcalc: column 1: factorial of a negative number\n", 1},
    {{"factorial(5)"}, "oxkcalc: column 1: unknown function 'factorial'; did you mean 'fac'?\n", 1},
    {{"binomial(5, -1)"}, "oxkcalc: column 1: binomial(n, k) needs k >= 0\n", 1},
    {{"binomial(1 << 40, 1 << 39)"}, "oxkcalc: column 1: result too large\n", 1},
    {{"binomial(-(1 << 40), 1 << 40)"}, "oxkcalc: column 1: result too large\n", 1},
    {{"fib(-1)"}, "oxkcalc: column 1: negative index\n", 1},
    {{"invert(2, 4)"}, "oxkcalc: column 1: no inverse exists\n", 1},
    {{"pow(2, -1, 4)"}, "oxkcalc: column 1: no inverse exists\n", 1},
    {{"pow(1, 1, 0)"}, "oxkcalc: column 1: pow(a, b, m) needs m != 0\n", 1},
    {{"pow(2, 3, 4, 5)"}, "oxkcalc: column 1: pow() takes 2 or 3 arguments, given 4\n", 1},
    {{"invert(5, 1)"}, "oxkcalc: column 1: no inverse exists\n", 1},
    {{"jacobi(2, 14)"}, "oxkcalc: column 1: jacobi(a, b) needs an odd b > 0 (kronecker takes any b)\n", 1},
    {{"jacobi(2, -15)"}, "oxkcalc: column 1: jacobi(a, b) needs an odd b > 0 (kronecker takes any b)\n", 1},
    {{"gcdext(1, 2) + 1"}, "oxkcalc: column 14: a list of values is no operand\n", 1},
    {{"x = gcdext(1, 2); -x"}, "oxkcalc: column 19: a list of values is no operand\n", 1},
    {{"gdc(4, 6)"}, "oxkcalc: column 1: unknown function 'gdc'; did you mean 'gcd'?\n", 1},
    {{"gcd()"}, "oxkcalc: column 1: gcd() takes at least 1 argument, given 0\n", 1},
    {{"gcdext(1)"}, "oxkcalc: column 1: gcdext() takes 2 arguments, given 1\n", 1},
    {{"lucas(1 << 40)"}, "oxkcalc: column 1: index too large\n", 1},
    {{"5!!"}, "oxkcalc: column 3: expected an operator or end of input, found '!'\n", 1},
    {{"2 *** 3"}, "oxkcalc: column 5: expected a number, a name or '(', found '*'\n", 1},
    {{"1 + # the rest"}, "oxkcalc: column 5: expected a number, a name or '(', found end of input\n", 1},
    // The first failing statement ends its line; a syntax error runs none.
    {{"1; 1 / 0; 2"}, "oxkcalc: column 6: division by zero\n", 1, "1\n"},
    {{"1; (2"}, "oxkcalc: column 6: expected ')' to match '(' at column 4, found end of input\n", 1},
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
    {{"--mode=real", "1"}, "oxkcalc: --mode takes int, rat or float, not 'real'\n", 2},
    {{"--mode"}, "oxkcalc: --mode needs a value\n", 2},
    {{"--seed=abc", "1"}, "oxkcalc: --seed takes an integer, not 'abc'\n", 2},
    {{"--seed=", "1"}, "oxkcalc: --seed takes an integer, not ''\n", 2},
    {{"--seed"}, "oxkcalc: --seed needs a value\n", 2},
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

const std::string float_error = "this needs an integer, not a float (int(x) truncates one)\n";

const std::vector<ErrorRow> float_error_rows = {
    // What floats refuse: the operators and functions of integers.
    {{"1.5 % 2"}, "oxkcalc: column 5: " + float_error, 1},
    {{"--mode=float", "2 % (1/2)"}, "oxkcalc: column 3: " + float_error, 1},
    {{"1.5 << 1"}, "oxkcalc: column 5: " + float_error, 1},
    {{"1 >> 0.5"}, "oxkcalc: column 3: " + float_error, 1},
    {{"1.5 & 1"}, "oxkcalc: column 5: " + float_error, 1},
    {{"1 | 1.5"}, "oxkcalc: column 3: " + float_error, 1},
    {{"1.5 ^ 2"}, "oxkcalc: column 5: " + float_error, 1},
    {{"~1.5"}, "oxkcalc: column 1: " + float_error, 1},
    {{"2.5!"}, "oxkcalc: column 4: " + float_error, 1},
    {{"gcd(1.5, 2)"}, "oxkcalc: column 1: " + float_error, 1},
    {{"isqrt(2.5)"}, "oxkcalc: column 1: " + float_error, 1},
    {{"bits(1.5)"}, "oxkcalc: column 1: " + float_error, 1},
    {{"pow(2.0, 3, 5)"}, "oxkcalc: column 1: " + float_error, 1},
    {{"root(2.0, 3)"},
     "oxkcalc: column 1: this needs an integer or a fraction, not a float (rat(x) gives its exact "
     "value)\n",
     1},
    {{"1.5 & gcdext(1, 2)"}, "oxkcalc: column 5: a list of values is no operand\n", 1},
    {{"float(gcdext(1, 2))"}, "oxkcalc: column 1: a list of values is no operand\n", 1},
    // Zero divisors, negative roots and powers.
    {{"1.0 / 0"}, "oxkcalc: column 5: division by zero\n", 1},
    {{"--mode=float", "1 / (2 - 2)"}, "oxkcalc: column 3: division by zero\n", 1},
    {{"0.0 ** -1"}, "oxkcalc: column 5: division by zero\n", 1},
    {{"sqrt(-2.0)"}, "oxkcalc: column 1: square root of a negative number\n", 1},
    {{"--mode=float", "sqrt(rat(-1, 4))"}, "oxkcalc: column 1: square root of a negative number\n", 1},
    {{"2.0 ** 0.5"}, "oxkcalc: column 5: a float power needs an integer exponent\n", 1},
    {{"rat(1, 2) ** 0.5"}, "oxkcalc: column 11: a float power needs an integer exponent\n", 1},
    {{"2.0 ** (2**32)"},
     "oxkcalc: column 5: the exponent of a float power must be below 2**32 in magnitude\n", 1},
    // The exponent range, about 10^(+-646 million).
    {{"10.0 ** (2**30)"}, "oxkcalc: column 6: float exponent out of range\n", 1},
    {{"0.1 ** (2**31)"}, "oxkcalc: column 5: float exponent out of range\n", 1},
    {{"1e700000000"}, "oxkcalc: column 1: float exponent out of range\n", 1},
    {{"1 + 1e-700000000"}, "oxkcalc: column 5: float exponent out of range\n", 1},
    {{"1e99999999999999"}, "oxkcalc: column 1: float exponent out of range\n", 1},
    {{"1e600000000 * 1e600000000"}, "oxkcalc: column 13: float exponent out of range\n", 1},
    {{"float(2**(2**31))"}, "oxkcalc: column 1: float exponent out of range\n", 1},
    // Malformed literals.
    {{"1e"}, "oxkcalc: column 1: malformed number '1e'\n", 1},
    {{"1.5x"}, "oxkcalc: column 1: malformed number '1.5x'\n", 1},
    {{"1e5x"}, "oxkcalc: column 1: malformed number '1e5x'\n", 1},
    {{"1e5.5"}, "oxkcalc: column 1: malformed number '1e5.5'\n", 1},
    {{"2 + 1.5.3"}, "oxkcalc: column 8: expected an operator or end of input, found '.3'\n", 1},
    {{"0x1.8"}, "oxkcalc: column 4: expected an operator or end of input, found '.8'\n", 1},
    {{"1 + ."}, "oxkcalc: column 5: unexpected character '.'\n", 1},
    // The function's name and arity.
    {{"float()"}, "oxkcalc: column 1: float() takes 1 argument, given 0\n", 1},
    {{"flot(1)"}, "oxkcalc: column 1: unknown function 'flot'; did you mean 'float'?\n", 1},
    // Bad usage.
    {{"--prec=0", "1"}, "oxkcalc: --prec takes a bit count from 1 to 100000000, not '0'\n", 2},
    {{"--prec=100000001", "1"}, "oxkcalc: --prec takes a bit count from 1 to 100000000, not '100000001'\n",
     2},
    {{"--prec"}, "oxkcalc: --prec needs a value\n", 2},
    {{"--digits=0", "1"}, "oxkcalc: --digits= takes a digit count from 1 to 100000000, not '0'\n", 2},
    {{"--digits=", "1"}, "oxkcalc: --digits= takes a digit count from 1 to 100000000, not ''\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Floats, Errors, ::testing::ValuesIn(float_error_rows));

// ---- Hints on valid statements -------------------------------------------

struct HintRow {
  std::vector<std::string> args;
  std::string out;
  std::string err;
};

void PrintTo(const HintRow& row, std::ostream* os) { print_args(row.args, os); }

const std::vector<HintRow> hint_rows = {
    {{"2^100"}, "102\n", "oxkcalc: column 2: hint: '^' is exclusive or; write 2**100 for the power\n"},
    {{"(0x2 ^ 8) - 1"}, "9\n", "oxkcalc: column 6: hint: '^' is exclusive or; write 0x2**8 for the power\n"},
    // 1 xor 0 is the power 1**0; operands that are not both literals.
    {{"1^0"}, "1\n", ""},
    {{"x = 3", "x ^ 1", "2 ^ (1 + 1)"}, "2\n0\n", ""},
};

class Hints : public ::testing::TestWithParam<HintRow> {};

TEST_P(Hints, GoOnTheErrorStreamWithoutFailing) {
  const HintRow& row = GetParam();
  Outcome o = run(row.args);
  EXPECT_EQ(o.out, row.out);
  EXPECT_EQ(o.err, row.err);
  EXPECT_EQ(o.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Hints, ::testing::ValuesIn(hint_rows));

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

// Checks text (one decimal or other result and a newline) against the
// residues that want gives for each prime, and its number of characters.
template <class Want>
void expect_residues(const std::string& printed, unsigned radix, std::size_t digits, Want want) {
  ASSERT_FALSE(printed.empty());
  ASSERT_EQ(printed.back(), '\n');
  std::string text = printed.substr(0, printed.size() - 1);
  EXPECT_EQ(text.size(), digits);
  for (std::uint64_t p : primes) EXPECT_EQ(residue_of_text(text, radix, p), want(p)) << "modulo " << p;
}

// Checks text against base^exponent + addend.
void expect_power(const std::string& printed, unsigned radix, std::uint64_t base,
                  std::uint64_t exponent, std::int64_t addend, std::size_t digits) {
  expect_residues(printed, radix, digits, [&](std::uint64_t p) {
    return (power_mod(base, exponent, p) + p + addend % std::int64_t(p)) % p;
  });
}

// n! mod p, for primes p > n.
std::uint64_t factorial_mod(std::uint64_t n, std::uint64_t p) {
  std::uint64_t r = 1;
  for (std::uint64_t i = 2; i <= n; ++i) r = r * i % p;
  return r;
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

TEST(LargeResults, PowersFactorialsBinomialsAndFibonacciNumbersMatchTheirResidues) {
  // 3^1000000 has floor(1000000 log10 3) + 1 = 477122 digits; --digits says so.
  Outcome o = run({"3**1000000", "fac(1000)", "binomial(2000, 1000)", "fib(100000)"});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = o.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(o.out.substr(at, end - at + 1));
  ASSERT_EQ(lines.size(), 4u);
  expect_power(lines[0], 10, 3, 1000000, 0, 477122);
  expect_residues(lines[1], 10, 2568, [](std::uint64_t p) { return factorial_mod(1000, p); });
  expect_residues(lines[2], 10, 601, [](std::uint64_t p) {
    std::uint64_t half = factorial_mod(1000, p);
    return factorial_mod(2000, p) * power_mod(half * half % p, p - 2, p) % p;
  });
  // F(100000) has floor(100000 log10 phi - log10 sqrt 5) + 1 = 20899 digits.
  expect_residues(lines[3], 10, 20899, [](std::uint64_t p) {
    std::uint64_t a = 0, b = 1;
    for (int i = 0; i < 100000; ++i) {
      std::uint64_t c = (a + b) % p;
      a = b;
      b = c;
    }
    return a;
  });
  EXPECT_EQ(run({"--digits", "3**1000000", "-(3**1000000)"}).out, "477122\n477122\n");
}

// Long sums and products of fractions that telescope: the sum of
// 1/(k(k+1)) for k = 1..n is n/(n+1), the product of 1 - 1/k^2 for
// k = 2..n is (n+1)/(2n); every partial result is reduced on the way.
TEST(LargeResults, TelescopingFractionsReduceToLowestTerms) {
  std::string sum = "0", product = "1";
  for (int k = 1; k <= 600; ++k) sum += " + 1/(" + std::to_string(k) + "*" + std::to_string(k + 1) + ")";
  for (int k = 2; k <= 600; ++k) product += " * (1 - 1/" + std::to_string(k) + "**2)";
  Outcome o = run({"--mode=rat", sum, product});
  EXPECT_EQ(o.out, "600/601\n601/1200\n");
  EXPECT_EQ(o.status, 0) << o.err;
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

// ---- Random numbers ---------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  std::vector<std::string> args = {"--seed=2027"};
  for (int i = 0; i < 40; ++i) args.push_back("random(1000)");
  args.push_back("r = random(1 << 300); (r >= 0) & (r < 1 << 300)");
  Outcome first = run(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(run(args).out, first.out);
  std::vector<std::string> values = lines_of(first.out);
  ASSERT_EQ(values.size(), 41u);
  EXPECT_EQ(values.back(), "1");
  values.pop_back();
  for (const std::string& v : values) EXPECT_LT(std::stoi(v), 1000);
  std::sort(values.begin(), values.end());
  EXPECT_GT(std::unique(values.begin(), values.end()) - values.begin(), 30);

  // Another seed, and runs without one, give other numbers.
  args[0] = "--seed=2028";
  EXPECT_NE(run(args).out, first.out);
  EXPECT_NE(run({"random(1 << 128)"}).out, run({"random(1 << 128)"}).out);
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
  EXPECT_NE(h.out.find("exclusive or, as in C: 2^100 is 102, the power is 2**100"), std::string::npos);
  EXPECT_NE(h.out.find("--prec BITS"), std::string::npos);
  EXPECT_NE(h.out.find("needs an integer, not a float (int(x) truncates one)"), std::string::npos);
  // The help command shows the language part of --help.
  Outcome c = run({}, "help\n");
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.out.substr(0, 13), "Expressions:\n");
  EXPECT_NE(h.out.find(c.out), std::string::npos);
  Outcome v = run({"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "oxkcalc 5.0.0 (Oxken 5.0.0)\n");
}

// The text with each run of digits and points as one T.
std::string numbers_masked(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      out += text[i++];
      continue;
    }
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
    out += 'T';
  }
  return out;
}

TEST(Modes, TimeGoesToTheErrorStreamForEachStatement) {
  Outcome o = run({"--time", "x = 1 << 100; x + 1"});
  EXPECT_EQ(o.out, "1267650600228229401496703205377\n");
  EXPECT_EQ(numbers_masked(o.err), "time: evaluation T s\ntime: evaluation T s, printing T s\n");
  EXPECT_NE(o.err.find("0."), std::string::npos) << o.err;
  EXPECT_EQ(o.status, 0);
}

// ---- At a terminal ---------------------------------------------------------

using calctest::Terminal;
using calctest::TempDir;

// Keys as a terminal sends them.
const std::string enter = "\r", ctrl_c = "\x03", ctrl_d = "\x04", up = "\x1b[A", left = "\x1b[D";

// A result line as it shows on the terminal, whose output turns \n into \r\n.
std::string shown(const std::string& value) { return "\r\n" + value + "\r\n"; }

// Waits for text, then, where the calculator edits lines, until the editor
// has the terminal: the keys typed next are read as keys.
::testing::AssertionResult ready(Terminal& t, const std::string& text = "> ") {
  if (!t.wait_for(text)) return ::testing::AssertionFailure() << "no " << text << " in\n" << t.transcript();
#ifdef OXKCALC_LIBEDIT
  if (!t.wait_for_raw_mode()) return ::testing::AssertionFailure() << "the editor never took the terminal";
#endif
  return ::testing::AssertionSuccess();
}

#ifdef OXKCALC_LIBEDIT
TEST(Terminal, LinesAreEditedAndRecalledAcrossSessions) {
  TempDir home;
  {
    Terminal t({}, home.path);
    ASSERT_TRUE(ready(t));
    t.type("6 * 7" + enter);
    ASSERT_TRUE(ready(t, shown("42") + "> "));
    // Typed "12", cursor left, "+" in between.
    t.type("12" + left + "+" + enter);
    ASSERT_TRUE(ready(t, shown("3") + "> "));
    t.type(ctrl_d);
    Outcome o = t.finish();
    EXPECT_EQ(o.status, 0) << o.err << "\n" << o.out;
  }
  // The history file sits in the state folder, and the next session
  // recalls its lines: two steps up is 6 * 7.
  std::string state = home.path + "/state";
  Terminal t({}, home.path, {"XDG_STATE_HOME=" + state});
  ASSERT_TRUE(ready(t));
  t.type("1 + 9" + enter);  // recorded under the new state folder
  ASSERT_TRUE(ready(t, shown("10") + "> "));
  t.type(ctrl_d);
  EXPECT_EQ(t.finish().status, 0);
  FILE* f = std::fopen((state + "/oxkcalc/history").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  Terminal again({}, home.path);
  ASSERT_TRUE(ready(again));
  again.type(up + up + enter);
  EXPECT_TRUE(ready(again, shown("42") + "> "));
  again.type("quit" + enter);
  EXPECT_EQ(again.finish().status, 0);
}
#endif

TEST(Terminal, CtrlCDiscardsTheLineAndCtrlDEnds) {
  TempDir home;
  Terminal t({}, home.path);
  ASSERT_TRUE(ready(t));
  t.type("1 + ");
  ASSERT_TRUE(t.wait_for("1 + "));
  t.type(ctrl_c);
  ASSERT_TRUE(ready(t));
  t.type("5" + enter);
  ASSERT_TRUE(t.wait_for(shown("5"))) << t.transcript();
  t.type("1 / 0" + enter);
  ASSERT_TRUE(t.wait_for("oxkcalc: column 3: division by zero\r\n")) << t.transcript();
  ASSERT_TRUE(ready(t));
  t.type(ctrl_d);
  Outcome o = t.finish();
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.find(shown("6")), std::string::npos) << o.out;
}

#ifdef OXKCALC_LIBEDIT
// A SIGINT that is not a key read by the editor (a Ctrl-C typed before the
// editor has the terminal raises one) discards the line too, and the prompt
// comes back at once. The plain reader cannot: the terminal drops what was
// typed only for a Ctrl-C it turned into the signal itself.
TEST(Terminal, SigintAtThePromptDiscardsTheLine) {
  TempDir home;
  Terminal t({}, home.path);
  ASSERT_TRUE(ready(t));
  t.type("1 + ");
  ASSERT_TRUE(t.wait_for("1 + "));
  t.interrupt();
  ASSERT_TRUE(ready(t, "\r\n> "));
  t.type("5" + enter);
  ASSERT_TRUE(ready(t, shown("5") + "> "));
  t.type(ctrl_d);
  EXPECT_EQ(t.finish().status, 0);
}
#endif

// x = 2^1000000, then a product of 60 factors x: a computation of several
// seconds made of short steps, which Ctrl-C stops between two of them.
TEST(Terminal, CtrlCStopsALongComputationBetweenTwoSteps) {
  TempDir home;
  Terminal t({}, home.path);
  ASSERT_TRUE(ready(t));
  std::string product = "x";
  for (int i = 1; i < 60; ++i) product += "*x";
  t.type("x = 1 << 1000000; " + product + enter);
  ASSERT_TRUE(t.wait_for(" s (Ctrl-C stops)")) << t.transcript();
  t.type(ctrl_c);
  ASSERT_TRUE(t.wait_for("oxkcalc: interrupted\r\n")) << t.transcript();
  // The session goes on, with the variable that the line had set.
  t.type("bits(x)" + enter);
  ASSERT_TRUE(ready(t, shown("1000001") + "> "));
  t.type(ctrl_d);
  EXPECT_EQ(t.finish().status, 0);
}

// The square of a number of 300000000 bits is one library call of a few
// seconds: a first Ctrl-C asks to stop after it, a second one ends the
// program.
TEST(Terminal, SecondCtrlCInsideOneStepEndsTheProgram) {
  TempDir home;
  Terminal t({}, home.path);
  ASSERT_TRUE(ready(t));
  t.type("x = (1 << 300000000) - 1; y = x * x" + enter);
  ASSERT_TRUE(t.wait_for("oxkcalc: computing, ")) << t.transcript();
  t.type(ctrl_c);
  ASSERT_TRUE(t.wait_for("stopping after the current step (Ctrl-C again ends oxkcalc)"))
      << t.transcript();
  t.type(ctrl_c);
  ASSERT_TRUE(t.wait_for("oxkcalc: ended by a second Ctrl-C during a computation")) << t.transcript();
  Outcome o = t.finish();
  EXPECT_EQ(o.status, 130);
}

// ---- A fuzz run of the parser (by hand: --gtest_also_run_disabled_tests) ---

// Random lines of tokens and stray bytes through one process: every line
// must end in a result or a one-line error, never a crash.
TEST(Fuzz, DISABLED_RandomLinesNeverCrash) {
  static const char* pieces[] = {"0", "1", "7", "255", "0x", "0xff", "0b1", "0b2", "09", "x", "_",
                                 "abs", "gcd", "(", ")", ",", "+", "-", "*", "/", "%", "<<", ">>",
                                 "&", "|", "^", "~", "<", "<=", ">", ">=", "==", "!=", "=", " ",
                                 "\t", "$", "\x01", "\xff", "99999999999999999999", "-1", "**", "!", ";",
                                 "#", "min", "pow", "bits", "1.5", ".", "2e-3", "e", "float", "sqrt",
                                 "1e600000000"};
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
