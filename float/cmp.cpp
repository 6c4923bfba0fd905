// Float comparison: exact, by sign, then exponent, then the mantissas from
// the top with their zero low limbs ignored.
#include "float/float.hpp"

namespace {

int sign_of(const oxk::FView &v) { return v.n == 0 ? 0 : v.negative ? -1 : 1; }

int compare_views(oxk::FView u, oxk::FView v) {
  const int su = sign_of(u), sv = sign_of(v);
  if (su != sv) return su > sv ? 1 : -1;
  if (su == 0) return 0;
  if (u.exp != v.exp) return u.exp > v.exp ? su : -su;
  while (u.d[0] == 0) ++u.d, --u.n;
  while (v.d[0] == 0) ++v.d, --v.n;
  const xk_size_t n = u.n < v.n ? u.n : v.n;
  const int c = __oxkn_cmp(u.d + (u.n - n), v.d + (v.n - n), n);
  if (c != 0) return c > 0 ? su : -su;
  return u.n == v.n ? 0 : u.n > v.n ? su : -su;
}

}  // namespace

extern "C" {

int __oxkf_cmp(const xkf_rec *u, const xkf_rec *v) { return compare_views(oxk::view_of(u), oxk::view_of(v)); }

int __oxkf_cmp_ui(const xkf_rec *u, xk_ulong_t a) {
  const xk_limb_t limb = a;
  return compare_views(oxk::view_of(u), oxk::word_view(&limb));
}

int __oxkf_cmp_si(const xkf_rec *u, xk_slong_t a) {
  // The magnitude is taken as unsigned, so the most negative value is exact.
  const xk_limb_t m = static_cast<xk_limb_t>(a);
  const xk_limb_t limb = a < 0 ? 0u - m : m;
  oxk::FView v = oxk::word_view(&limb);
  v.negative = a < 0;
  return compare_views(oxk::view_of(u), v);
}

}  // extern "C"
