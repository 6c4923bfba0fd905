// Prints pi to n decimal places (n from the command line, 1000 by default)
// by the Chudnovsky series, its terms summed by binary splitting into one
// exact fraction, and one integer square root: pi = 426880 sqrt(10005) Q / T.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include <oxken.hpp>

namespace {

using oxk::Integer;

struct Split {
  Integer p, q, t;
};

// P, Q and T of the terms a..b-1: T / Q is their sum times Q(0, b), up to
// the factor the caller's scale applies.
Split split(std::int64_t a, std::int64_t b) {
  if (b - a == 1) {
    if (a == 0) return {1, 1, 13591409};
    Integer p = Integer(6 * a - 5) * (2 * a - 1) * (6 * a - 1);
    Integer q = Integer(a) * a * a * INT64_C(10939058860032000);  // a^3 640320^3 / 24
    Integer t = p * (13591409 + 545140134 * a);
    if (a % 2 == 1) t = -std::move(t);
    return {std::move(p), std::move(q), std::move(t)};
  }
  std::int64_t m = (a + b) / 2;
  Split l = split(a, m), r = split(m, b);
  return {l.p * r.p, l.q * r.q, l.t * r.q + l.p * r.t};
}

}  // namespace

int main(int argc, char **argv) {
  long digits = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
  if (digits < 1) digits = 1;
  const long guard = 10;
  // Each term adds a little over 14 digits.
  Split s = split(0, (digits + guard) / 14 + 2);
  const Integer one = pow(Integer(10), digits + guard);
  const Integer root = sqrt(10005 * one * one);
  const Integer pi = 426880 * root * s.q / s.t / pow(Integer(10), guard);
  const std::string text = pi.to_string();
  std::cout << text[0] << '.' << text.substr(1) << '\n';
}
