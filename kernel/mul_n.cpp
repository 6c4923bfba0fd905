// Balanced product rp[0..2n) = up * vp of two n-limb vectors: the algorithm
// for the size by the cut-offs of this build, from the schoolbook product to
// Toom-2, -3, -4, -6, -8 and the FFT product. Scratch for the Toom members
// comes from the stack (a fixed array in the Toom-2 range), sized per range.
// Requires n >= 1; rp overlaps neither operand.
#include "core/cutoffs.hpp"
#include "core/scratch.hpp"
#include "kernel/toom_impl.hpp"

namespace {

// From the Toom-2 cut-off up, in a function of its own: the frame its
// scratch needs is then no cost to the schoolbook products, which the
// dispatch hands on with a jump.
[[gnu::noinline]] void toom_mul(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  if (n < oxk::MUL_TOOM33_CUTOFF) {
    xk_limb_t ws[oxk::toom::toom22_mul_itch(oxk::MUL_TOOM33_CUTOFF - 1, oxk::MUL_TOOM33_CUTOFF - 1)];
    __oxkn_toom22_mul(rp, up, n, vp, n, ws);
  } else if (n < oxk::MUL_TOOM44_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom33_mul_itch(n), __oxkn_toom33_mul, rp, up, n, vp, n);
  } else if (n < oxk::MUL_TOOM6H_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom44_dispatch_itch(n), __oxkn_toom44_mul, rp, up, n, vp, n);
  } else if (n < oxk::MUL_TOOM8H_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom6h_dispatch_itch(n, n), __oxkn_toom6h_mul, rp, up, n, vp, n);
  } else if (n < oxk::MUL_FFT_CUTOFF) {
    oxk::toom::call_with_scratch(oxk::toom::toom8h_dispatch_itch(n, n), __oxkn_toom8h_mul, rp, up, n, vp, n);
  } else {
    __oxkn_nussbaumer_mul(rp, up, n, vp, n);
  }
}

}  // namespace

extern "C" void __oxkn_mul_n(xk_limb_t *rp, const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  if (n < oxk::MUL_TOOM22_CUTOFF)
    __oxkn_mul_basecase(rp, up, n, vp, n);
  else
    toom_mul(rp, up, vp, n);
}
