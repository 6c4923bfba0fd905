// Probable-primality of an integer: |n| up to 10^6 exactly by trial division;
// larger |n| by one remainder modulo 3·5·...·29, then trial division by the
// primes from 31 to the bit length of n in products that fill a limb, and only
// then the Fermat and Miller-Rabin exponentiations.
#include <initializer_list>

#include "core/assert.hpp"
#include "core/cutoffs.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"

namespace {

constexpr xk_ulong_t PRIME_SMALL_LIMIT = 1000000;  // |n| up to this is decided exactly

constexpr xk_limb_t PRIME_PRODUCT = 3u * 5 * 7 * 11 * 13 * 17 * 19 * 23 * 29;
// Its reciprocal floor((B² - 1)/PRIME_PRODUCT) - B; the product is normalised.
constexpr xk_limb_t PRIME_PRODUCT_INVERSE =
    static_cast<xk_limb_t>(((uint64_t{~PRIME_PRODUCT} << 32) | 0xFFFFFFFFu) / PRIME_PRODUCT);
static_assert(PRIME_PRODUCT == 0xC0CFD797u && PRIME_PRODUCT_INVERSE == 0x53E5645Cu);

// Exact primality of a word by trial division by the odd numbers up to its
// square root.
int isprime(xk_ulong_t t) {
  if (t < 3 || (t & 1) == 0) return t == 2;
  for (xk_ulong_t i = 3; t / i >= i; i += 2) {
    if (t % i == 0) return 0;
  }
  return 1;
}

// True when one of the primes {primes, count} divides {np, nn}: one remainder
// by their product (modexact's r ≡ -n·B^-nn keeps every divisibility by a
// factor of the product), then each prime against it.
bool product_divides(const xk_limb_t *np, xk_size_t nn, xk_limb_t product, const xk_limb_t *primes, int count) {
  const xk_limb_t r =
      nn < oxk::MOD_1_ODD_CUTOFF ? __oxkn_modexact_1_odd(np, nn, product) : __oxkn_mod_1(np, nn, product);
  for (int i = count - 1; i >= 0; --i) {
    if (r % primes[i] == 0) {
      OXK_ASSERT_ALWAYS(__oxkn_mod_1(np, nn, primes[i]) == 0);
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

int __oxkz_probab_prime_p(const xkz_rec *n, int reps) {
  const xk_size_t nn = oxk::abs_size(n->_xk_size);
  const xk_limb_t *np = n->_xk_d;
  if (nn == 0) return 0;
  if (nn == 1 && np[0] <= PRIME_SMALL_LIMIT) return isprime(np[0]) ? 2 : 0;
  if ((np[0] & 1) == 0) return 0;

  const xk_limb_t r = nn < oxk::PREINV_MOD_1_CUTOFF ? __oxkn_preinv_mod_1(np, nn, PRIME_PRODUCT, PRIME_PRODUCT_INVERSE)
                                                    : __oxkn_mod_1(np, nn, PRIME_PRODUCT);
  for (xk_limb_t p : {3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u}) {
    if (r % p == 0) return 0;
  }

  // The primes from 31 below the bit length, collected into products of one limb.
  const xk_bitcount_t bits = 32 * static_cast<xk_bitcount_t>(nn) - oxk::count_leading_zeros(np[nn - 1]);
  xk_limb_t primes[8];  // 31·37·41·43·47·53 already exceeds 2^32
  int count = 0;
  xk_limb_t product = 1;
  for (xk_limb_t q = 31; q < bits; q += 2) {
    if (!isprime(q)) continue;
    if (product > oxk::LIMB_MAX / q) {
      if (product_divides(np, nn, product, primes, count)) return 0;
      product = 1;
      count = 0;
    }
    product *= q;
    primes[count++] = q;
  }
  if (count > 0 && product_divides(np, nn, product, primes, count)) return 0;

  const xkz_rec magnitude = {n->_xk_alloc, nn, n->_xk_d};
  return __oxkz_millerrabin(&magnitude, reps);
}

}  // extern "C"
