// The linear congruential generator X -> (a X + c) mod 2^m2exp. Each step
// yields the high ceil(m2exp/2) bits of the new X (the low bits of a
// power-of-two modulus have short periods); randget lays the steps down
// floor(m2exp/2) bits apart.
#include <algorithm>

#include "core/assert.hpp"
#include "core/limb.hpp"
#include "core/record.hpp"
#include "core/scratch.hpp"
#include "random/random.hpp"

namespace oxk {

const lc_scheme_row __oxk_rand_lc_scheme[] = {
    {32, "29CF535", 1},
    {33, "51F666D", 1},
    {34, "A3D73AD", 1},
    {35, "147E5B85", 1},
    {36, "28F725C5", 1},
    {37, "51EE3105", 1},
    {38, "A3DD5CDD", 1},
    {39, "147AF833D", 1},
    {40, "28F5DA175", 1},
    {56, "AA7D735234C0DD", 1},
    {64, "BAECD515DAF0B49D", 1},
    {100, "292787EBD3329AD7E7575E2FD", 1},
    {128, "48A74F367FA7B5C8ACBB36901308FA85", 1},
    {156, "78A7FDDDC43611B527C3F1D760F36E5D7FC7C45", 1},
    {196, "41BA2E104EE34C66B3520CE706A56498DE6D44721E5E24F5", 1},
    {200, "4E5A24C38B981EAFE84CD9D0BEC48E83911362C114F30072C5", 1},
    {256, "AF66BA932AAF58A071FD8F0742A99A0C76982D648509973DB802303128A14CB5", 1},
    {0, nullptr, 0},
};

}  // namespace oxk

namespace {

using oxk::lc_state_rec;

inline xk_size_t state_limbs(xk_ulong_t m2exp) { return static_cast<xk_size_t>(oxk::bit_limbs(m2exp)); }

// Limbs of one step's output, the ceil(m2exp/2) bits of X >> floor(m2exp/2).
// For m2exp = 1 mod 64 that is one limb more than a chunk of floor(m2exp/2)
// bits takes (m2exp = 65: 33 bits, two limbs, for a 32-bit chunk); the output
// is read in place from the step's scratch, which always holds it whole.
constexpr xk_size_t lc_output_limbs(xk_ulong_t m2exp) {
  return static_cast<xk_size_t>(oxk::bit_limbs(m2exp - m2exp / 2));
}

// Scratch of one step for a multiplier of an limbs and a state of xn limbs:
// the product a X (an + xn limbs, an <= xn) and one limb more. It covers the
// output, whose last limb is at most limb xn - 1 of the product.
constexpr xk_size_t lc_itch(xk_size_t an, xk_size_t xn) { return an + xn + 1; }

// Pads z with zero limbs up to size n.
void set_padded(xkz_rec *z, xk_size_t n) {
  xk_limb_t *zp = oxk::grow(z, n);
  const xk_size_t zn = z->_xk_size;
  __oxkn_zero(zp + zn, n - zn);
  z->_xk_size = n;
}

// One step: X := (a X + c) mod 2^m2exp. Returns the output, X >> floor(m2exp/2),
// which sits inside tp (lc_itch limbs) and has lc_output_limbs(m2exp) limbs.
const xk_limb_t *lc(lc_state_rec *p, xk_limb_t *tp) {
  const xk_ulong_t m2exp = p->m2exp;
  xk_limb_t *xp = p->current._xk_d;
  const xk_size_t xn = p->current._xk_size, an = p->mult._xk_size;

  // a < 2^m2exp, so a has no more limbs than X.
  __oxkn_mul(tp, xp, xn, p->mult._xk_d, an);
  if (p->addend_size != 0) __oxkn_add_1(tp, tp, xn, p->addend);
  if (m2exp % 32 != 0) tp[m2exp / 32] &= (xk_limb_t{1} << (m2exp % 32)) - 1;
  __oxkn_copyi(xp, tp, xn);

  const xk_ulong_t chunk = m2exp / 2;
  xk_limb_t *op = tp + chunk / 32;
  if (chunk % 32 != 0) __oxkn_rshift(op, op, xn - static_cast<xk_size_t>(chunk / 32), chunk % 32);
  return op;
}

// Lays the output op (on limbs) down at bit pos of dest (dl limbs) as the bits
// [pos, end). On a limb boundary the output limbs are copied as they are, as
// far as dest reaches. Inside a limb they are shifted up by pos mod 32, the
// first limb ORed into the bits below pos, and the bits shifted out stored
// only when their limb starts below end.
void deposit(xk_limb_t *dest, xk_size_t dl, uint64_t pos, uint64_t end, const xk_limb_t *op, xk_size_t on) {
  const auto w = static_cast<xk_size_t>(pos / 32);
  const unsigned s = pos % 32;
  if (s == 0) {
    __oxkn_copyi(dest + w, op, std::min(on, dl - w));
    return;
  }
  const auto tn = static_cast<xk_size_t>(oxk::bit_limbs(end - pos));
  const xk_limb_t low = dest[w];
  const xk_limb_t cy = __oxkn_lshift(dest + w, op, tn, s);
  dest[w] |= low;
  if (32 * static_cast<uint64_t>(w + tn) < end) dest[w + tn] = cy;
}

// Successive outputs land floor(m2exp/2) bits apart; for odd m2exp each has
// one bit more, which meets the first bit of the next (ORed inside a limb,
// overwritten on a limb boundary). A last output supplies the bits that do
// not fill a whole chunk. The bits above nbits are always cleared, also when
// the chunks fill nbits exactly and the extra bit of the last one lies above.
void randget_lc(oxk_rand_rec *state, xk_limb_t *dest, xk_ulong_t nbits) {
  lc_state_rec *p = oxk::lc_state(state);
  const uint64_t chunk = p->m2exp / 2;
  const auto dl = static_cast<xk_size_t>(oxk::bit_limbs(nbits));
  const xk_size_t on = lc_output_limbs(p->m2exp);
  oxk::TmpMarker marker;
  xk_limb_t *tp = OXK_TMP_LIMBS(marker, lc_itch(p->mult._xk_size, p->current._xk_size));

  uint64_t pos = 0;
  for (; pos + chunk <= nbits; pos += chunk) deposit(dest, dl, pos, pos + chunk, lc(p, tp), on);
  if (pos < nbits) deposit(dest, dl, pos, nbits, lc(p, tp), on);
  if (nbits % 32 != 0) dest[nbits / 32] &= (xk_limb_t{1} << (nbits % 32)) - 1;
}

// X := seed mod 2^m2exp (never negative), zero padded.
void randseed_lc(oxk_rand_rec *state, const xkz_rec *seed) {
  lc_state_rec *p = oxk::lc_state(state);
  __oxkz_fdiv_r_2exp(&p->current, seed, p->m2exp);
  set_padded(&p->current, state_limbs(p->m2exp));
}

void randclear_lc(oxk_rand_rec *state) {
  lc_state_rec *p = oxk::lc_state(state);
  __oxkz_clear(&p->current);
  __oxkz_clear(&p->mult);
  (*__oxk_free_func)(p, sizeof(lc_state_rec));
}

// Copies src's limbs into a fresh record, keeping its size as it is (current
// is zero padded, so not normalised).
void copy_record(xkz_rec *dst, const xkz_rec *src) {
  __oxkz_init(dst);
  __oxkn_copyi(oxk::grow(dst, src->_xk_size), src->_xk_d, src->_xk_size);
  dst->_xk_size = src->_xk_size;
}

lc_state_rec *new_lc_state(oxk_rand_rec *state) {
  auto *p = static_cast<lc_state_rec *>((*__oxk_allocate_func)(sizeof(lc_state_rec)));
  state->_xk_state._xk_d = reinterpret_cast<xk_limb_t *>(p);
  state->_xk_state._xk_alloc = 0;
  state->_xk_state._xk_size = 0;
  state->_xk_funcs = &oxk::Linear_Congruential_Generator;
  return p;
}

void randiset_lc(oxk_rand_rec *dst, const oxk_rand_rec *src) {
  const lc_state_rec *sp = oxk::lc_state(src);
  lc_state_rec *dp = new_lc_state(dst);
  copy_record(&dp->current, &sp->current);
  copy_record(&dp->mult, &sp->mult);
  dp->addend_size = sp->addend_size;
  dp->addend = sp->addend;
  dp->m2exp = sp->m2exp;
}

}  // namespace

namespace oxk {

const rand_funcs Linear_Congruential_Generator = {randseed_lc, randget_lc, randclear_lc, randiset_lc};

}  // namespace oxk

extern "C" {

void __oxk_randinit_lc_2exp(oxk_rand_rec *state, const xkz_rec *a, xk_ulong_t c, xk_ulong_t m2exp) {
  OXK_ASSERT_ALWAYS(m2exp != 0);
  // A 1-bit modulus gives steps of floor(1/2) = 0 bits: randget would never
  // advance.
  OXK_ASSERT_ALWAYS(m2exp != 1);
  lc_state_rec *p = new_lc_state(state);

  __oxkz_init2(&p->current, m2exp);
  p->current._xk_d[0] = 1;
  p->current._xk_size = 1;
  set_padded(&p->current, state_limbs(m2exp));

  __oxkz_init(&p->mult);
  __oxkz_fdiv_r_2exp(&p->mult, a, m2exp);
  if (p->mult._xk_size == 0) {
    p->mult._xk_d[0] = 0;
    p->mult._xk_size = 1;
  }
  p->m2exp = m2exp;
  p->addend = c;
  p->addend_size = c != 0 ? 1 : 0;
}

// The first scheme row whose steps give at least size bits.
int __oxk_randinit_lc_2exp_size(oxk_rand_rec *state, xk_ulong_t size) {
  const oxk::lc_scheme_row *row = oxk::__oxk_rand_lc_scheme;
  while (row->m2exp != 0 && row->m2exp / 2 < size) ++row;
  if (row->m2exp == 0) return 0;
  xkz_rec a;
  __oxkz_init(&a);
  __oxkz_set_str(&a, row->a, 16);
  __oxk_randinit_lc_2exp(state, &a, row->c, row->m2exp);
  __oxkz_clear(&a);
  return 1;
}

}  // extern "C"
