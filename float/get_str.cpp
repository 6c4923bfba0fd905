// Float to text: the digits of |f| in a base from 2 to 62 and the exponent
// x with |f| = 0.d1d2... × b^x, rounded once at the requested count.
//
// |f| = M·B^(e-n) is scaled by a power of the base to an integer
// X = floor(|f|·b^k) of a few more digits than asked for (k < 0 divides),
// X is converted by the limb-vector conversion, and the digit after the last
// one kept decides the rounding (half up). The power is truncated to the
// limbs that matter, so the conversion gets Y, within a bounded error of X;
// the guard digits below the kept ones show whether that error can reach
// them, and if it can the scaling is redone with twice the limbs (see
// float/conversion.hpp). So the digits are always those of the exact value.
// Cost: one truncated power, one product or quotient, and the conversion of
// the digits asked for.
#include <cmath>
#include <cstring>

#include "core/assert.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "float/conversion.hpp"
#include "integer/text.hpp"

namespace oxk {
namespace {

// Writes the first nd digits of |f| = {up, n}·B^(e - n) (up[n - 1] non-zero,
// nd >= 1), truncated, into out, and returns x: |f| = 0.out... × b^x.
int64_t truncated_digits(unsigned char *out, size_t nd, const xk_limb_t *up, xk_size_t n, int64_t e, int base) {
  const double dpb = __oxkn_bases[base].digits_per_bit;
  // |f| lies in [2^(t-1), 2^t), so its digit exponent x is at least
  // floor((t - 1)·log_b 2) + 1; one less allows for the rounding of dpb.
  const int64_t t = 32 * e - count_leading_zeros(up[n - 1]);
  const auto x_low = static_cast<int64_t>(std::floor(static_cast<double>(t - 1) * dpb));
  // Guard digits below the nd wanted: two limbs' worth and a little more at
  // first. A retry doubles them as well as the limbs, so that a long run of
  // b - 1 or 0 digits in the exact value (a value just below or above a
  // short one) is passed and decides.
  for (auto guard = static_cast<size_t>(64.0 * dpb) + 2;; guard *= 2) {
    // X has between nd + guard and nd + guard + 3 digits.
    const int64_t k = static_cast<int64_t>(nd + guard) - x_low;
    const uint64_t kk = static_cast<uint64_t>(k < 0 ? -k : k);
    const xk_size_t m = limbs_for_digits(nd + guard + 3, base) + 2;

    TmpMarker marker;
    xk_limb_t *pp = OXK_TMP_LIMBS(marker, 2 * m + 2);
    xk_limb_t *tp = OXK_TMP_LIMBS(marker, 2 * m + 2);
    const TruncatedPower power = pow_1_highpart(pp, static_cast<xk_limb_t>(base), kk, m, tp);
    const xk_size_t pn = power.n;

    xk_limb_t *yp;
    xk_size_t yn;
    xk_size_t mn = n;  // mantissa limbs that take part
    bool m_cut = false;
    if (k >= 0) {
      // Only the top m limbs of the mantissa take part. X = M'·P·B^(d + e -
      // mn): the product's limbs below B^0 are dropped, or zero limbs are put
      // below it when it ends above B^0.
      if (mn > m) {
        mn = m;
        for (xk_size_t i = 0; i < n - mn && !m_cut; ++i) m_cut = up[i] != 0;
      }
      const xk_limb_t *mp = up + (n - mn);
      const int64_t s = static_cast<int64_t>(mn) - e - power.d;
      const auto pad = static_cast<xk_size_t>(s < 0 ? -s : 0);
      yp = OXK_TMP_LIMBS(marker, pad + mn + pn + 1);
      __oxkn_zero(yp, pad);
      yn = pad + scaling_product(yp + pad, mp, mn, pp, pn);
      if (s > 0) {
        OXK_ASSERT_ALWAYS(s < yn);
        yp += s;
        yn -= static_cast<xk_size_t>(s);
      }
    } else {
      // X = M·B^c / (P·B^(d - e + n + c)) with c = e - n - d, so the
      // quotient of M·B^c by P is X within the power's error.
      const int64_t c = e - n - power.d;
      OXK_ASSERT_ALWAYS(n + c >= pn);
      yp = OXK_TMP_LIMBS(marker, n + c - pn + 2);
      yn = scaling_quotient(yp, up, n, c, pp, pn);
    }
    OXK_ASSERT_ALWAYS(yn > 0);

    // The conversion may use Y as working space; Y is not needed after it.
    const size_t cap = digits_upper_bound(bit_length(yp, yn), base) + 2;
    auto *digits = static_cast<unsigned char *>(OXK_TMP_ALLOC(marker, cap));
    size_t len = __oxkn_get_str(digits, base, yp, yn);
    size_t lead = 0;
    while (digits[lead] == 0) ++lead;
    len -= lead;
    OXK_ASSERT_ALWAYS(len > nd);
    const uint64_t err = conversion_error(yn, m_cut, mn, power, kk, m);
    const unsigned char *dp = digits + lead;
    if (guard_places_decide([dp, nd](size_t i) { return dp[nd + i]; }, len - nd, static_cast<uint64_t>(base),
                            err)) {
      std::memcpy(out, dp, nd);
      return static_cast<int64_t>(len) - k;
    }
  }
}

}  // namespace
}  // namespace oxk
extern "C" char *__oxkf_get_str(char *buf, xk_exponent_t *expptr, int base, size_t n_digits, const xkf_rec *f) {
  using namespace oxk;
  const char *alphabet = output_alphabet(base);
  if (alphabet == nullptr) return nullptr;
  // The count is settled before anything is sized by it.
  const size_t most = float_max_digits(f->_xk_prec, base) + 2;
  if (n_digits == 0 || n_digits > most) n_digits = most;
  size_t block_bytes = 0;
  if (buf == nullptr) {
    block_bytes = n_digits + 2;
    buf = static_cast<char *>((*__oxk_allocate_func)(block_bytes));
  }

  const xk_size_t size = f->_xk_size;
  size_t len = 0;
  if (size == 0) {
    *expptr = 0;
    buf[0] = '\0';
  } else {
    TmpMarker marker;
    auto *digits = static_cast<unsigned char *>(OXK_TMP_ALLOC(marker, n_digits + 1));
    int64_t x = truncated_digits(digits, n_digits + 1, f->_xk_d, abs_size(size), f->_xk_exp, base);
    // One rounding, half up, by the first digit left out; a carry through
    // every digit leaves the single digit 1 one place higher.
    size_t nd = n_digits;
    if (2 * static_cast<int>(digits[nd]) >= base) {
      while (nd > 0 && digits[nd - 1] == base - 1) --nd;
      if (nd == 0) {
        digits[0] = 1;
        nd = 1;
        ++x;
      } else {
        ++digits[nd - 1];
      }
    }
    while (nd > 0 && digits[nd - 1] == 0) --nd;
    char *p = buf;
    if (size < 0) *p++ = '-';
    for (size_t i = 0; i < nd; ++i) p[i] = alphabet[digits[i]];
    p[nd] = '\0';
    len = static_cast<size_t>(p - buf) + nd;
    // Exponents beyond 32 bits (floats near the ends of the limb exponent's
    // range, in small bases) saturate.
    *expptr = static_cast<xk_exponent_t>(x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : x);
  }

  // Hand back exactly strlen + 1 bytes.
  if (block_bytes != 0 && len + 1 != block_bytes)
    buf = static_cast<char *>((*__oxk_reallocate_func)(buf, block_bytes, len + 1));
  return buf;
}
