// Hamming distance of two n-limb vectors: the population count of their
// exclusive or, with the word count of popcount. O(n).
#include "kernel/linear.hpp"
#include "kernel/popcount.hpp"

namespace {
constexpr auto differ = [](auto a, auto b) { return a ^ b; };
}

namespace oxk::portable {
xk_bitcount_t hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return count_limbs(up, vp, n, differ);
}
}  // namespace oxk::portable

#if OXK_WIDE
namespace oxk::wide {
xk_bitcount_t hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return count_words_best(up, vp, n, differ);
}
}  // namespace oxk::wide
#endif

extern "C" xk_bitcount_t __oxkn_hamdist(const xk_limb_t *up, const xk_limb_t *vp, xk_size_t n) {
  return oxk::active::hamdist(up, vp, n);
}
