// A toy RSA key (two 512-bit probable primes from a seeded generator, e =
// 65537), then a message's round trip: encrypted with the public key,
// decrypted with the private exponent by the side-channel silent power.
// For illustration only: the generator is not a cryptographic one.
#include <cstdlib>
#include <iostream>
#include <string>

#include <oxken.hpp>

namespace {

// A prime of exactly `bits` bits.
oxk::Integer random_prime(oxk::Random &rng, unsigned bits) {
  for (;;) {
    oxk::Integer candidate = rng.bits(bits - 1);
    candidate.set_bit(bits - 1);
    oxk::Integer p = next_prime(candidate);
    if (bit_length(p) == bits) return p;
  }
}

}  // namespace

int main(int argc, char **argv) {
  oxk::Random rng(argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 2027);
  const oxk::Integer e = 65537;
  oxk::Integer p, q, d;
  // Retry until e is invertible modulo lcm(p - 1, q - 1).
  for (;;) {
    p = random_prime(rng, 512);
    q = random_prime(rng, 512);
    if (p == q) continue;
    if (auto inverse = invert(e, lcm(p - 1, q - 1))) {
      d = *std::move(inverse);
      break;
    }
  }
  const oxk::Integer n = p * q;

  // The message's bytes, most significant first, as one number below n.
  const std::string message = "Attack at dawn";
  oxk::Integer m = 0;
  for (unsigned char c : message) m = (m << 8) | c;

  const oxk::Integer c = powm(m, e, n);
  const oxk::Integer back = powm_sec(c, d, n);
  std::cout << "n = " << std::hex << std::showbase << n << '\n'
            << "ciphertext = " << c << std::dec << '\n'
            << "round trip: " << (back == m ? "ok" : "FAILED") << '\n';
  return back == m ? 0 : 1;
}
