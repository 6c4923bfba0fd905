// Integer square roots, r = floor(sqrt(u)) and rem = u - r², and the
// perfect-square test. A root too big for r's block goes to a fresh block
// without copying r's old limbs; when those limbs are u's, they serve as the
// source and are freed afterwards. When r is u and already large enough, u is
// copied to scratch first.
#include <cstddef>

#include "core/record.hpp"
#include "core/scratch.hpp"

namespace {

// The root's limbs: r's own, or a fresh block when r is too small. The caller
// copies the source to scratch when the root's limbs are the source's.
class RootDestination {
 public:
  RootDestination(xkz_rec *r, const xk_limb_t *up, xk_size_t rn) {
    if (r->_xk_alloc < rn) {
      oxk::check_record_limbs(static_cast<uint32_t>(rn));
      old_ = r->_xk_d;
      old_bytes_ = static_cast<std::size_t>(r->_xk_alloc) * sizeof(xk_limb_t);
      if (old_ != up) {
        (*__oxk_free_func)(old_, old_bytes_);
        old_ = nullptr;
      }
      r->_xk_d =
          static_cast<xk_limb_t *>((*__oxk_allocate_func)(static_cast<std::size_t>(rn) * sizeof(xk_limb_t)));
      r->_xk_alloc = rn;
    }
    rp_ = r->_xk_d;
  }
  ~RootDestination() {
    if (old_ != nullptr) (*__oxk_free_func)(old_, old_bytes_);
  }
  RootDestination(const RootDestination &) = delete;
  RootDestination &operator=(const RootDestination &) = delete;

  xk_limb_t *root() const { return rp_; }

 private:
  xk_limb_t *rp_ = nullptr;
  xk_limb_t *old_ = nullptr;
  std::size_t old_bytes_ = 0;
};

// Copies {up, un} to the scratch block tp (taken in the caller's frame).
const xk_limb_t *copy_to(xk_limb_t *tp, const xk_limb_t *up, xk_size_t un) {
  __oxkn_copyi(tp, up, un);
  return tp;
}

}  // namespace

extern "C" {

void __oxkz_sqrt(xkz_rec *r, const xkz_rec *u) {
  const xk_size_t un = u->_xk_size;
  if (un < 0) __oxk_sqrt_of_negative();
  if (un == 0) {
    r->_xk_size = 0;
    return;
  }
  const xk_size_t rn = (un + 1) / 2;
  oxk::TmpMarker marker;
  const xk_limb_t *up = u->_xk_d;
  RootDestination dst(r, up, rn);
  if (dst.root() == up) up = copy_to(OXK_TMP_LIMBS(marker, un), up, un);
  __oxkn_sqrtrem(dst.root(), nullptr, up, un);
  r->_xk_size = rn;
}

void __oxkz_sqrtrem(xkz_rec *r, xkz_rec *rem, const xkz_rec *u) {
  const xk_size_t un = u->_xk_size;
  if (un < 0) __oxk_sqrt_of_negative();
  if (un == 0) {
    r->_xk_size = 0;
    rem->_xk_size = 0;
    return;
  }
  const xk_size_t rn = (un + 1) / 2;
  xk_limb_t *remp = oxk::grow(rem, un);  // rem may be u: its value stays
  oxk::TmpMarker marker;
  const xk_limb_t *up = u->_xk_d;
  RootDestination dst(r, up, rn);
  if (dst.root() == up) up = copy_to(OXK_TMP_LIMBS(marker, un), up, un);
  const xk_size_t remn = __oxkn_sqrtrem(dst.root(), remp, up, un);
  r->_xk_size = rn;
  rem->_xk_size = remn;
}

}  // extern "C"

extern "C" int __oxkz_perfect_square_p(const xkz_rec *u) {
  const xk_size_t un = u->_xk_size;
  if (un < 0) return 0;
  if (un == 0) return 1;
  return __oxkn_perfect_square_p(u->_xk_d, un);
}
