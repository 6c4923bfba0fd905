// The schoolbook product with MULX and the two carry chains of ADCX and ADOX
// (x86-64 with BMI2 and ADX), taken by __oxkn_mul_basecase where
// oxk::adx::has_mulx_adx() holds. O(un * vn).
#include "kernel/mul_kernels.hpp"
#include "kernel/mul_row_adx.hpp"

#if OXK_ADX
// Words of two limbs as in the wide body, an odd top limb of either operand
// taken as a word below 2^32 (read alone, never as part of an 8-byte load).
// With nu and nv such words, the product has nu + nv words, of which the
// top limb (one odd operand) or the top word (both odd) lie past rp and are
// zero: they are simply not stored. The shorter operand v is cut into
// passes of at most MAX_WINDOW words; each pass holds its words of
// the product in a register window while the words of u stream through it
// as rows of MULX products on two carry chains (kernel/mul_row_adx.hpp).
// Pass 0 writes rp; the later passes add onto what the earlier ones wrote,
// at the bottom word of each row. A v of up to 20 limbs is one pass: all
// the products below the Toom cut-off and the chunks of the unbalanced
// ones.
namespace oxk::adx {
namespace {

// The pass of the K words of v at vp (the last one a lone limb when vodd)
// against all of up into rp, onto the earlier passes when Add; top is the
// number of limbs of the window's top word that the product has. One
// function per K and kind, so that a one-pass product is a single call.
template <int K, bool Add>
[[gnu::noinline]] void pass(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, bool vodd,
                            int top) {
  const uint64_t vlast = vodd ? vp[2 * (K - 1)] : load_word(vp + 2 * (K - 1));
  uint64_t a;
  if constexpr (!Add)
    a = (un + 1) / 2 == K ? balanced_first_pass_rows<K>(rp, up, un, vp, vlast)
                          : window_rows<K, Add>(rp, up, un, vp, vlast);
  else
    a = window_rows<K, Add>(rp, up, un, vp, vlast);
  xk_limb_t *r = rp + (un + (un & 1)) + 2 * (K - 1);
  if (top == 2)
    store_word(r, a);
  else if (top == 1)
    *r = static_cast<xk_limb_t>(a);
}

using Pass = void (*)(xk_limb_t *, const xk_limb_t *, xk_size_t, const xk_limb_t *, bool, int);
static_assert(MAX_WINDOW == 10);
// The first pass of K = 3..10 words (narrower products go to the wide body).
constexpr Pass first_pass[] = {pass<3, false>, pass<4, false>, pass<5, false>, pass<6, false>,
                               pass<7, false>, pass<8, false>, pass<9, false>, pass<10, false>};
// With p > 1 passes of floor or ceil(nv / p) words and nv > 10 (p - 1),
// every pass has at least floor((10 p - 9) / p) >= 5 words.
constexpr Pass later_pass[] = {pass<5, true>, pass<6, true>, pass<7, true>,
                               pass<8, true>, pass<9, true>, pass<10, true>};

// More than MAX_WINDOW words of v: passes of nearly equal size.
[[gnu::noinline]] void passes(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn,
                              unsigned nv, int top) {
  unsigned p = (nv + MAX_WINDOW - 1) / MAX_WINDOW, w = 0;
  // Invariant: rp[0..un+2w) = up * vp[0..2w) after the passes of the
  // first w words of v.
  for (; p > 0; --p) {
    const unsigned rest = nv - w, k = p == 2 ? (rest + 1) / 2 : (rest + p - 1) / p;
    if (w == 0)
      first_pass[k - 3](rp, up, un, vp, false, 2);
    else if (p > 1)
      later_pass[k - 5](rp + 2 * w, up, un, vp + 2 * w, false, 2);
    else
      later_pass[k - 5](rp + 2 * w, up, un, vp + 2 * w, vn & 1, top);
    w += k;
  }
}

}  // namespace

void mul_basecase(xk_limb_t *rp, const xk_limb_t *up, xk_size_t un, const xk_limb_t *vp, xk_size_t vn) {
  // A v of one or two words: the wide body's rows (one carry chain, four
  // words of u per round) are as fast as so narrow a window, whose rows
  // mostly wait for the row before.
  if (vn <= 4) return oxk::wide::mul_basecase(rp, up, un, vp, vn);
  const unsigned nv = static_cast<unsigned>(vn + 1) / 2;
  const int top = 2 - static_cast<int>(un & 1) - static_cast<int>(vn & 1);
  if (nv <= MAX_WINDOW) return first_pass[nv - 3](rp, up, un, vp, vn & 1, top);
  passes(rp, up, un, vp, vn, nv, top);
}

}  // namespace oxk::adx
#endif
