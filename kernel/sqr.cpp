// Squaring rp[0..2n) = up^2: the algorithm for the size by the cut-offs of
// this build, from the schoolbook squaring to Toom-2, -3, -4, -6, -8 squaring
// and the FFT product. Scratch as for the balanced product.
// Requires n >= 1; rp does not overlap up.
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/toom_impl.hpp"

namespace {

// From the Toom-2 cut-off up, in a function of its own: the frame its
// scratch needs is then no cost to the schoolbook squares, which the
// dispatch hands on with a jump.
[[gnu::noinline]] void toom_sqr(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  if (n < oxk::SQR_TOOM3_CUTOFF) {
    xk_limb_t ws[oxk::toom::toom2_sqr_itch(oxk::SQR_TOOM3_CUTOFF - 1)];
    __oxkn_toom2_sqr(rp, up, n, ws);
  } else if (n < oxk::SQR_TOOM4_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom3_sqr_itch(n), __oxkn_toom3_sqr, rp, up, n);
  } else if (n < oxk::SQR_TOOM6_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom44_dispatch_itch(n), __oxkn_toom4_sqr, rp, up, n);
  } else if (n < oxk::SQR_TOOM8_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom6_sqr_dispatch_itch(n), __oxkn_toom6_sqr, rp, up, n);
  } else if (n < oxk::SQR_FFT_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom8_sqr_dispatch_itch(n), __oxkn_toom8_sqr, rp, up, n);
  } else {
    __oxkn_nussbaumer_mul(rp, up, n, up, n);
  }
}

}  // namespace

extern "C" void __oxkn_sqr(xk_limb_t *rp, const xk_limb_t *up, xk_size_t n) {
  if (n < oxk::SQR_TOOM2_CUTOFF)
    __oxkn_sqr_basecase(rp, up, n);
  else
    toom_sqr(rp, up, n);
}
