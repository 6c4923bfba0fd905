// Schönhage-Strassen product modulo 2^N + 1 (N = 32 pl): a negacyclic
// convolution of K = 2^k pieces by a radix-2 FFT over Z/(2^N' + 1), where
// every twiddle factor is a power of two, O(N log N log log N).
//
// The operands are cut into K pieces of M = N/K bits: a = sum a_i 2^(iM).
// Their product modulo 2^N + 1 = 2^(KM) + 1 is the negacyclic convolution
//   c_j = sum_{i+i'=j} a_i b_i' - sum_{i+i'=j+K} a_i b_i',
// with |c_j| < K 2^(2M). In the ring Z/(2^N' + 1), N' > 2M + k + 2, every
// c_j has a unique image, and theta = 2^Mp (Mp = N'/K) is a 2K-th root of -1
// (theta^K = 2^N' = -1). Weighting piece i by theta^i turns the negacyclic
// convolution into a cyclic one, which the transform of root w = theta^2
// computes: forward transforms of both weighted operands (decimation in time,
// output in bit-reversed order), K pointwise products modulo 2^N' + 1, and an
// inverse transform (bit-reversed input, natural output, same root) that
// leaves K c_j theta^j, j = -i mod K, in position i. Unweighting divides by
// K theta^j, a shift by k + j Mp bits; the c_j, read as signed values (a
// residue above (j + 1) 2^(2M) is negative), are added at bit j M and the sum
// is reduced modulo 2^N + 1.
//
// Residues modulo 2^N' + 1 are held in n' + 1 limbs. Canonical ones lie in
// 0 ... B^n'; inside the transforms a value may be up to 2 B^n' - 1 (top limb
// 0 or 1), which every routine below accepts. When n' is large enough, the
// pointwise products are themselves FFT products (n' is then rounded to a
// multiple of the inner transform length).
#include <algorithm>
#include <cstdint>

#include "core/assert.hpp"
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/fft_impl.hpp"
#include "kernel/linear.hpp"
#include "oxken.h"

namespace {

using oxk::TmpMarker;
using oxk::decr_n;
using oxk::incr_n;
using oxk::fft::settle_modF;
using oxk::fft::zero;
namespace act = oxk::active;
using bits_t = uint64_t;

// Transform lengths by operand size: each entry is a size n (low 27 bits)
// and a k (top 5 bits); row 0 for products, row 1 for squares. The first
// entry, 1 -> 4, is the implicit start; a size field of 2^27 - 1 ends a row.
constexpr uint32_t SIZE_MASK = (uint32_t{1} << 27) - 1;
constexpr uint32_t fft_entry(uint32_t n, uint32_t k) { return n | (k << 27); }
#define E(n, k) fft_entry(n, k)
constexpr uint32_t ROW_END = SIZE_MASK;

const uint32_t xkn_fft_table2[2][96] = {
    {E(1, 4),        E(337, 5),      E(801, 6),      E(1601, 7),     E(3457, 8),     E(3841, 7),
     E(4481, 8),     E(4865, 7),     E(5249, 8),     E(6913, 9),     E(7681, 8),     E(9985, 9),
     E(11777, 8),    E(13057, 10),   E(16897, 8),    E(22273, 9),    E(28417, 10),   E(30721, 9),
     E(40961, 10),   E(48641, 9),    E(49153, 11),   E(63489, 10),   E(64513, 9),    E(72705, 10),
     E(112641, 11),  E(129025, 10),  E(162817, 11),  E(194561, 10),  E(196609, 12),  E(258049, 11),
     E(260097, 10),  E(278529, 11),  E(392705, 9),   E(395265, 10),  E(407553, 11),  E(452609, 12),
     E(520193, 11),  E(522241, 10),  E(556545, 11),  E(587777, 10),  E(622081, 11),  E(653313, 10),
     E(687105, 12),  E(782337, 11),  E(784385, 10),  E(818177, 11),  E(819201, 13),  E(1040385, 12),
     E(1044481, 11), E(1244161, 12), E(1306625, 11), E(1506305, 12), E(1568769, 11), E(1701889, 10),
     E(1704961, 12), E(1830913, 11), E(1964033, 13), E(2088961, 12), E(2093057, 11), E(2226177, 12),
     E(2355201, 11), E(2488321, 12), E(2617345, 11), E(2750465, 12), E(2879489, 11), E(3012609, 13),
     E(3137537, 12), E(3141633, 11), E(3274753, 12), E(3403777, 11), E(3536897, 12), E(3928065, 14),
     ROW_END},
    {E(1, 4),        E(337, 5),      E(801, 6),      E(1601, 7),     E(3457, 8),     E(3841, 7),
     E(4481, 8),     E(4865, 7),     E(5249, 8),     E(5889, 7),     E(6273, 8),     E(6913, 9),
     E(7681, 8),     E(9985, 9),     E(11777, 8),    E(13057, 10),   E(16641, 8),    E(17153, 9),
     E(20993, 7),    E(25985, 8),    E(29697, 9),    E(40449, 10),   E(48129, 9),    E(49153, 11),
     E(63489, 10),   E(64513, 9),    E(72705, 10),   E(97281, 11),   E(129025, 10),  E(162817, 11),
     E(194561, 10),  E(195585, 12),  E(258049, 11),  E(260097, 10),  E(262145, 9),   E(264705, 10),
     E(265729, 9),   E(267265, 10),  E(268289, 9),   E(269313, 10),  E(272897, 9),   E(278273, 11),
     E(325633, 10),  E(359425, 9),   E(359937, 11),  E(391169, 10),  E(413697, 11),  E(456705, 12),
     E(520193, 11),  E(522241, 10),  E(577537, 11),  E(581633, 10),  E(583681, 11),  E(585729, 10),
     E(622081, 11),  E(653313, 10),  E(687617, 11),  E(718849, 10),  E(720897, 12),  E(782337, 11),
     E(784385, 10),  E(818689, 11),  E(850945, 13),  E(1040385, 12), E(1044481, 11), E(1244161, 12),
     E(1306625, 11), E(1506305, 12), E(1568769, 11), E(1701889, 10), E(1703937, 12), E(1830913, 11),
     E(1965057, 13), E(2088961, 12), E(2093057, 11), E(2226177, 12), E(2355201, 11), E(2488321, 12),
     E(2617345, 11), E(2750465, 12), E(2879489, 11), E(3012609, 13), E(3137537, 12), E(3141633, 11),
     E(3274753, 12), E(3403777, 11), E(3536897, 12), E(3930113, 14), ROW_END},
};
#undef E

// Bit-reversal tables L[0..k], L[i] holding 2^i entries: L[i][j] is j with
// its i bits reversed, built as L[i][j] = 2 L[i-1][j], L[i][j + 2^(i-1)] =
// 2 L[i-1][j] + 1. All tables share one block of 2^(k+1) ints.
void xkn_fft_initl(int **L, int k, int *store) {
  L[0] = store;
  L[0][0] = 0;
  for (int i = 1, K = 1; i <= k; ++i, K *= 2) {
    L[i] = L[i - 1] + K;
    for (int j = 0; j < K; ++j) {
      L[i][j] = 2 * L[i - 1][j];
      L[i][j + K] = 2 * L[i - 1][j] + 1;
    }
  }
}

// r = a 2^d modulo B^m + 1, for 0 <= d < 64 m and a < 2 B^m (top limb 0 or
// 1); r is canonical and does not overlap a. With d = 32 q + s, the shifted
// value is S B^q + H B^m, S = a[0..m-q) << s and H the q + 1 limbs that the
// shift carries past B^m; as B^m = -1 the residue is S B^q - H. For q >= m the
// whole value is negated first (2^(32m) = -1). One shift pass over m limbs,
// with the part to be subtracted (H below B^q, or S when negated) written
// complemented so that its subtraction becomes an increment, then O(1)
// carry fixes.
void xkn_fft_mul_2exp_modF(xk_limb_t *r, const xk_limb_t *a, bits_t d, xk_size_t m) {
  xk_size_t q = static_cast<xk_size_t>(d / 32);
  const unsigned s = static_cast<unsigned>(d % 32);
  const bool negate = q >= m;
  if (negate) q -= m;
  const xk_limb_t *ah = a + m - q;  // the limbs that move past B^m
  xk_limb_t hq;                     // limb q of H
  if (!negate) {
    // r[q..m) = S, r[0..q) = ~H[0..q) = B^q - 1 - H[0..q).
    if (s != 0) {
      xk_limb_t out = act::lshift(r + q, a, m - q, s);
      if (q > 0) {
        hq = (a[m] << s) | act::lshiftc(r, ah, q, s);
        r[0] ^= out;  // ~(x << s | out) = ~(x << s) ^ out: out sits in the low s bits
      } else {
        hq = (a[m] << s) | out;
      }
    } else {
      act::copyi(r + q, a, m - q);
      if (q > 0) act::com(r, ah, q);
      hq = a[m];
    }
    if (q == 0) {
      r[m] = settle_modF(r, m, static_cast<int64_t>(hq));  // S + hq B^m
      return;
    }
    // Residue S B^q - H = r + 1 - (1 + hq) B^q.
    int64_t t = -static_cast<int64_t>(decr_n(r + q, m - q, hq));
    t -= decr_n(r + q, m - q, 1);
    t += incr_n(r, m, 1);
    r[m] = settle_modF(r, m, t);
    return;
  }
  // Negated: r[0..q) = H[0..q), r[q..m) = ~S = B^(m-q) - 1 - S. The residue
  // H - S B^q = r + (1 + hq) B^q - B^m.
  if (s != 0) {
    xk_limb_t out = act::lshiftc(r + q, a, m - q, s);
    if (q > 0) {
      hq = (a[m] << s) | act::lshift(r, ah, q, s);
      r[0] |= out;
    } else {
      hq = (a[m] << s) | out;
    }
  } else {
    act::com(r + q, a, m - q);
    if (q > 0) act::copyi(r, ah, q);
    hq = a[m];
  }
  int64_t t = -1;
  t += incr_n(r + q, m - q, hq);
  t += incr_n(r + q, m - q, 1);
  r[m] = settle_modF(r, m, t);
}

// r = a / 2^d modulo B^m + 1, as a 2^(64m - d) (2^(64m) = 1); canonical.
// Requires 0 < d <= 64 m.
void xkn_fft_div_2exp_modF(xk_limb_t *r, const xk_limb_t *a, bits_t d, xk_size_t m) {
  xkn_fft_mul_2exp_modF(r, a, 64 * static_cast<bits_t>(m) - d, m);
}

// r = a + b modulo B^m + 1 (operands below 2 B^m, result below 2 B^m; r may
// be a or b). A top limb above 1 is folded back at the bottom: t B^m =
// B^m - (t - 1).
inline void add_modF(xk_limb_t *r, const xk_limb_t *a, const xk_limb_t *b, xk_size_t m) {
  xk_limb_t c = a[m] + b[m] + act::add_n(r, a, b, m, 0);
  if (c > 1) {
    r[m] = 1 - decr_n(r, m, c - 1);
  } else {
    r[m] = c;
  }
}

// r = a - b modulo B^m + 1 (same bounds; r may be a or b). A negative top
// limb t stands for -t B^m = |t|, added at the bottom.
inline void sub_modF(xk_limb_t *r, const xk_limb_t *a, const xk_limb_t *b, xk_size_t m) {
  int64_t c = static_cast<int64_t>(a[m]) - b[m] - act::sub_n(r, a, b, m, 0);
  if (c < 0) {
    r[m] = incr_n(r, m, static_cast<xk_limb_t>(-c));
  } else {
    r[m] = static_cast<xk_limb_t>(c);
  }
}

// Forward transform of the K values at Ap[0], Ap[inc], ..., Ap[(K-1) inc]
// (natural order in, bit-reversed order out), root 2^omega, by decimation in
// time: the even and the odd values are transformed (root squared), then
// slot pair j, which holds frequency f = L[k-1][j] = L[k][2j] of both
// halves, gets the butterfly (E + w^f O, E - w^f O). tp: m + 1 limbs.
void xkn_fft_fft(xk_limb_t **Ap, xk_size_t K, int **ll, bits_t omega, xk_size_t m, xk_size_t inc, xk_limb_t *tp) {
  if (K == 2) {
    act::copyi(tp, Ap[0], m + 1);
    add_modF(Ap[0], Ap[0], Ap[inc], m);
    sub_modF(Ap[inc], tp, Ap[inc], m);
    return;
  }
  const xk_size_t K2 = K / 2;
  xkn_fft_fft(Ap, K2, ll - 1, 2 * omega, m, 2 * inc, tp);
  xkn_fft_fft(Ap + inc, K2, ll - 1, 2 * omega, m, 2 * inc, tp);
  const int *lk = *ll;
  for (xk_size_t j = 0; j < K2; ++j, Ap += 2 * inc) {
    xkn_fft_mul_2exp_modF(tp, Ap[inc], static_cast<bits_t>(lk[2 * j]) * omega, m);
    sub_modF(Ap[inc], Ap[0], tp, m);
    add_modF(Ap[0], Ap[0], tp, m);
  }
}

// Inverse transform of Ap[0..K) (bit-reversed order in, natural order out),
// root 2^omega: the halves hold the even and the odd frequencies, each in
// bit-reversed order; after their transforms (root squared), position j and
// j + K/2 get (E_j + w^j O_j, E_j - w^j O_j). Applied to a forward transform
// it gives K times the input at position -i mod K. tp: m + 1 limbs.
void xkn_fft_fftinv(xk_limb_t **Ap, xk_size_t K, bits_t omega, xk_size_t m, xk_limb_t *tp) {
  if (K == 2) {
    act::copyi(tp, Ap[0], m + 1);
    add_modF(Ap[0], Ap[0], Ap[1], m);
    sub_modF(Ap[1], tp, Ap[1], m);
    return;
  }
  const xk_size_t K2 = K / 2;
  xkn_fft_fftinv(Ap, K2, 2 * omega, m, tp);
  xkn_fft_fftinv(Ap + K2, K2, 2 * omega, m, tp);
  for (xk_size_t j = 0; j < K2; ++j) {
    xkn_fft_mul_2exp_modF(tp, Ap[K2 + j], static_cast<bits_t>(j) * omega, m);
    sub_modF(Ap[K2 + j], Ap[j], tp, m);
    add_modF(Ap[j], Ap[j], tp, m);
  }
}

// The ring of the pieces for a product modulo 2^(32 pl) + 1 with 2^k pieces:
// n' limbs (a multiple of max(32, K) bits, above 2M + k + 2 bits, rounded to
// a multiple of the next level's transform length once the pointwise
// products are FFT products themselves).
xk_size_t piece_ring_limbs(xk_size_t pl, int k, bool sqr) {
  const bits_t K = bits_t{1} << k;
  const bits_t M = 32 * static_cast<bits_t>(pl) >> k;
  const bits_t maxLK = std::max<bits_t>(32, K);
  const bits_t Nprime = ((2 * M + static_cast<bits_t>(k) + 2) / maxLK + 1) * maxLK;
  xk_size_t nprime = static_cast<xk_size_t>(Nprime / 32);
  if (nprime >= (sqr ? oxk::SQR_FFT_MODF_CUTOFF : oxk::MUL_FFT_MODF_CUTOFF)) {
    for (;;) {
      const xk_size_t K2 = xk_size_t{1} << __oxkn_fft_best_k(nprime, sqr);
      if ((nprime & (K2 - 1)) == 0) break;
      nprime = (nprime + K2 - 1) & -K2;
    }
  }
  return nprime;
}

// Cuts {x, xl} into the K weighted pieces of Ap (Ap[i] = A + i (n' + 1)):
// piece i is l limbs (the last takes all that remain) times 2^(i Mp) modulo
// 2^N' + 1. An operand of more than K l limbs is first reduced modulo
// B^(K l) + 1 by alternating block sums. T: n' + 1 limbs.
void xkn_mul_fft_decompose(xk_limb_t *A, xk_limb_t **Ap, xk_size_t K, xk_size_t nprime, const xk_limb_t *x,
                           xk_size_t xl, xk_size_t l, xk_size_t Mp, xk_limb_t *T) {
  TmpMarker marker;
  const xk_size_t Kl = K * l;
  if (xl > Kl) {
    xk_limb_t *tmp = OXK_TMP_LIMBS(marker, Kl + 1);
    act::copyi(tmp, x, Kl);
    // tmp + t B^(Kl) = x[0..Kl) - x[Kl..2Kl) + x[2Kl..3Kl) - ...
    int64_t t = 0;
    bool odd = true;
    for (xk_size_t at = Kl; at < xl; at += Kl, odd = !odd) {
      const xk_size_t len = std::min(Kl, xl - at);
      if (odd)
        t -= __oxkn_sub(tmp, tmp, Kl, x + at, len);
      else
        t += __oxkn_add(tmp, tmp, Kl, x + at, len);
    }
    tmp[Kl] = settle_modF(tmp, Kl, t);
    x = tmp;
    xl = Kl + 1;
  }
  xk_size_t nl = xl;
  for (xk_size_t i = 0; i < K; ++i) {
    xk_limb_t *piece = A + i * (nprime + 1);
    Ap[i] = piece;
    if (nl == 0) {
      zero(piece, nprime + 1);
      continue;
    }
    const xk_size_t j = (i < K - 1 && nl >= l) ? l : nl;
    if (i == 0) {
      act::copyi(piece, x, j);
      zero(piece + j, nprime + 1 - j);
    } else {
      act::copyi(T, x, j);
      zero(T + j, nprime + 1 - j);
      xkn_fft_mul_2exp_modF(piece, T, static_cast<bits_t>(i) * Mp, nprime);
    }
    x += j;
    nl -= j;
  }
  OXK_ASSERT_ALWAYS(nl == 0);
}

xk_limb_t xkn_mul_fft_internal(xk_limb_t *op, xk_size_t pl, int k, xk_limb_t **Ap, xk_limb_t **Bp, xk_limb_t *B,
                               xk_size_t nprime, xk_size_t l, xk_size_t Mp, int **L, xk_limb_t *T, bool sqr,
                               bool rec);

// The K pointwise products Ap[i] = Ap[i] Bp[i] modulo B^n + 1 (squares when
// Ap and Bp are the same array); results canonical. From the FFT cut-off on,
// each is an FFT product of its own, otherwise a full product of the low n
// limbs with the top limbs' contributions added, reduced as lo - hi.
void xkn_fft_mul_modF_K(xk_limb_t **Ap, xk_limb_t **Bp, xk_size_t n, xk_size_t K) {
  TmpMarker marker;
  const bool sqr = Ap == Bp;
  if (n >= (sqr ? oxk::SQR_FFT_MODF_CUTOFF : oxk::MUL_FFT_MODF_CUTOFF)) {
    const int k = __oxkn_fft_best_k(n, sqr);
    const xk_size_t K2 = xk_size_t{1} << k;
    OXK_ASSERT_ALWAYS((n & (K2 - 1)) == 0);
    const xk_size_t l = n >> k;
    const xk_size_t nprime2 = piece_ring_limbs(n, k, sqr);
    OXK_ASSERT_ALWAYS(nprime2 < n);
    const xk_size_t Mp2 = static_cast<xk_size_t>(32 * static_cast<bits_t>(nprime2) >> k);

    const xk_size_t area = K2 * (nprime2 + 1);
    xk_limb_t *A = OXK_TMP_LIMBS(marker, 2 * area);
    xk_limb_t *Bv = A + area;
    xk_limb_t *T = OXK_TMP_LIMBS(marker, 2 * nprime2 + 2);
    auto **Ap2 = static_cast<xk_limb_t **>(OXK_TMP_ALLOC(marker, 2 * K2 * sizeof(xk_limb_t *)));
    xk_limb_t **Bp2 = Ap2 + K2;
    int **L = static_cast<int **>(OXK_TMP_ALLOC(marker, (k + 1) * sizeof(int *)));
    int *store = static_cast<int *>(OXK_TMP_ALLOC(marker, (2 * K2) * sizeof(int)));
    xkn_fft_initl(L, k, store);
    for (xk_size_t i = 0; i < K; ++i) {
      xkn_mul_fft_decompose(A, Ap2, K2, nprime2, Ap[i], n + 1, l, Mp2, T);
      if (!sqr) xkn_mul_fft_decompose(Bv, Bp2, K2, nprime2, Bp[i], n + 1, l, Mp2, T);
      xkn_mul_fft_internal(Ap[i], n, k, Ap2, sqr ? Ap2 : Bp2, Bv, nprime2, l, Mp2, L, T, sqr, true);
    }
    return;
  }
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, 2 * n);
  for (xk_size_t i = 0; i < K; ++i) {
    xk_limb_t *a = Ap[i];
    const xk_limb_t *b = Bp[i];
    if (sqr)
      __oxkn_sqr(tp, a, n);
    else
      __oxkn_mul_n(tp, a, b, n);
    // (a_lo + at B^n)(b_lo + bt B^n) = tp + (at b_lo + bt a_lo) B^n + at bt B^2n.
    xk_limb_t c = 0;
    if (a[n] != 0) c = act::add_n(tp + n, tp + n, b, n, 0);
    if (b[n] != 0) c += act::add_n(tp + n, tp + n, a, n, 0) + a[n];
    // B^2n = 1 modulo B^n + 1: the carry goes back to the bottom.
    while (c != 0) c = incr_n(tp, 2 * n, c);
    // tp_lo + tp_hi B^n = tp_lo - tp_hi; a borrow is repaired by the modulus.
    if (act::sub_n(a, tp, tp + n, n, 0))
      a[n] = incr_n(a, n, 1);
    else
      a[n] = 0;
  }
}

// Sign test of an unweighted coefficient: c_j is non-negative and below
// (j + 1) 2^(2M) = (j + 1) B^(2l), or negative and then its residue is above
// that bound (|c_j| < K 2^(2M) is far below 2^N').
bool coefficient_is_negative(const xk_limb_t *c, xk_size_t jp1, xk_size_t l, xk_size_t nprime) {
  const xk_size_t at = 2 * l;
  for (xk_size_t i = nprime; i > at; --i)
    if (c[i] != 0) return true;
  if (c[at] != static_cast<xk_limb_t>(jp1)) return c[at] > static_cast<xk_limb_t>(jp1);
  for (xk_size_t i = at; i-- > 0;)
    if (c[i] != 0) return true;
  return false;
}

// Transform, pointwise products, inverse transform and recomposition for the
// decomposed operands in Ap and Bp (Bp = Ap for a square): op gets the pl
// limbs of the product modulo B^pl + 1, the top limb is returned (and, with
// rec set, stored at op[pl] as well: the pointwise recursion works on (pl +
// 1)-limb residues). B (K (n' + 1) limbs) is reused for the accumulator.
xk_limb_t xkn_mul_fft_internal(xk_limb_t *op, xk_size_t pl, int k, xk_limb_t **Ap, xk_limb_t **Bp, xk_limb_t *B,
                               xk_size_t nprime, xk_size_t l, xk_size_t Mp, int **L, xk_limb_t *T, bool sqr,
                               bool rec) {
  const xk_size_t K = xk_size_t{1} << k;
  const bits_t omega = 2 * static_cast<bits_t>(Mp);

  xkn_fft_fft(Ap, K, L + k, omega, nprime, 1, T);
  if (!sqr) xkn_fft_fft(Bp, K, L + k, omega, nprime, 1, T);
  xkn_fft_mul_modF_K(Ap, sqr ? Ap : Bp, nprime, K);
  xkn_fft_fftinv(Ap, K, omega, nprime, T);

  // Position i holds K c_j theta^j for j = -i mod K; c_j = that / 2^(k + j Mp)
  // is written one slot down (position 0 goes to T + n' + 1; the slot of
  // position i - 1 has been read by then).
  xk_limb_t *c0 = T + nprime + 1;
  xkn_fft_div_2exp_modF(c0, Ap[0], static_cast<bits_t>(k), nprime);
  for (xk_size_t i = 1; i < K; ++i)
    xkn_fft_div_2exp_modF(Ap[i - 1], Ap[i], static_cast<bits_t>(k) + static_cast<bits_t>(K - i) * Mp, nprime);
  auto coefficient = [&](xk_size_t j) -> const xk_limb_t * { return j == 0 ? c0 : Ap[K - j - 1]; };

  // p + cc B^pla = sum_j c_j B^(j l), with each c_j read as signed.
  const xk_size_t pla = l * (K - 1) + nprime + 1;
  xk_limb_t *p = B;
  zero(p, pla);
  int64_t cc = 0;
  for (xk_size_t j = K; j-- > 0;) {
    const xk_limb_t *c = coefficient(j);
    xk_limb_t *at = p + j * l;
    const xk_size_t above = pla - j * l - (nprime + 1);
    if (act::add_n(at, at, c, nprime + 1, 0)) cc += incr_n(at + nprime + 1, above, 1);
    if (coefficient_is_negative(c, j + 1, l, nprime)) {
      // The residue stands for c_j + B^n' + 1: take B^n' + 1 away again.
      cc -= decr_n(at, pla - j * l, 1);
      cc -= decr_n(at + nprime, pla - j * l - nprime, 1);
    }
  }

  // Reduce p + cc B^pla modulo B^pl + 1. pl < pla < 2 pl, because
  // l < n' + 1 and n' < pl: p = lo + hi B^pl with hi of pla - pl limbs, and
  // the residue is lo - hi - cc B^(pla - pl).
  const xk_size_t hn = pla - pl;
  int64_t t = -static_cast<int64_t>(__oxkn_sub(op, p, pl, p + pl, hn));
  if (cc > 0)
    t -= decr_n(op + hn, pl - hn, static_cast<xk_limb_t>(cc));
  else if (cc < 0)
    t += incr_n(op + hn, pl - hn, static_cast<xk_limb_t>(-cc));
  const xk_limb_t top = settle_modF(op, pl, t);
  if (rec) op[pl] = top;
  return top;
}

}  // namespace

extern "C" {

int __oxkn_fft_best_k(xk_size_t n, int sqr) {
  const uint32_t *e = xkn_fft_table2[sqr != 0] + 1;
  int k = 4;
  for (; (*e & SIZE_MASK) != ROW_END && static_cast<xk_size_t>(*e & SIZE_MASK) <= n; ++e)
    k = static_cast<int>(*e >> 27);
  return k;
}

xk_size_t __oxkn_fft_next_size(xk_size_t pl, int k) { return (((pl - 1) >> k) + 1) << k; }

// op[0..pl) and the returned top limb = {n, nl} {m, ml} modulo B^pl + 1,
// canonical; a square when n = m and nl = ml. Requires pl a multiple of 2^k
// and nl, ml >= 1 (longer operands are reduced first). The operands are
// read in full before op is written, so op may overlap them.
xk_limb_t __oxkn_mul_fft(xk_limb_t *op, xk_size_t pl, const xk_limb_t *n, xk_size_t nl, const xk_limb_t *m,
                         xk_size_t ml, int k) {
  const bool sqr = n == m && nl == ml;
  OXK_ASSERT_ALWAYS(__oxkn_fft_next_size(pl, k) == pl);

  TmpMarker marker;
  const xk_size_t K = xk_size_t{1} << k;
  int **L = static_cast<int **>(OXK_TMP_ALLOC(marker, (k + 1) * sizeof(int *)));
  int *store = static_cast<int *>(OXK_TMP_ALLOC(marker, (2 * K) * sizeof(int)));
  xkn_fft_initl(L, k, store);

  const xk_size_t l = pl >> k;  // M = 32 l bits per piece
  const xk_size_t nprime = piece_ring_limbs(pl, k, sqr);
  OXK_ASSERT_ALWAYS(nprime < pl);
  const xk_size_t Mp = static_cast<xk_size_t>(32 * static_cast<bits_t>(nprime) >> k);

  xk_limb_t *T = OXK_TMP_LIMBS(marker, 2 * nprime + 2);
  // The piece area, A for the first operand and B for the second, comes from
  // the allocation hook: it is the one block of the product that can be as
  // large as the operands themselves twice over.
  const size_t area_bytes = 2 * static_cast<size_t>(K) * static_cast<size_t>(nprime + 1) * sizeof(xk_limb_t);
  auto *A = static_cast<xk_limb_t *>(__oxk_allocate_func(area_bytes));
  xk_limb_t *B = A + K * (nprime + 1);
  auto **Ap = static_cast<xk_limb_t **>(OXK_TMP_ALLOC(marker, 2 * K * sizeof(xk_limb_t *)));
  xk_limb_t **Bp = Ap + K;

  xkn_mul_fft_decompose(A, Ap, K, nprime, n, nl, l, Mp, T);
  if (!sqr) xkn_mul_fft_decompose(B, Bp, K, nprime, m, ml, l, Mp, T);
  const xk_limb_t top = xkn_mul_fft_internal(op, pl, k, Ap, sqr ? Ap : Bp, B, nprime, l, Mp, L, T, sqr, false);
  __oxk_free_func(A, area_bytes);
  return top;
}

}  // extern "C"
