// Independent models of the generators, written from their formulas with the
// reference arithmetic: MT19937 in its textbook modular-index form, the
// library's seeding by a modular power, the linear congruential steps, and
// the way randget lays their outputs down. Plus a scripted generator that
// records what each draw asked for.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxken.h"
#include "random/random.hpp"
#include "support/reference.hpp"
#include "support/whole_bits.hpp"

namespace rtest {

using ref::Limbs;

// ---- MT19937 ----

struct MtModel {
  std::array<uint32_t, 624> mt{};
  unsigned pos = 624;

  // The standard initialisation by a linear recurrence (the one std::mt19937
  // uses), to check this model against the standard's known output.
  static MtModel standard(uint32_t seed) {
    MtModel m;
    m.mt[0] = seed;
    for (unsigned i = 1; i < 624; ++i) m.mt[i] = 1812433253u * (m.mt[i - 1] ^ (m.mt[i - 1] >> 30)) + i;
    return m;
  }

  void regenerate() {
    for (unsigned k = 0; k < 624; ++k) {
      uint32_t y = (mt[k] & 0x80000000u) | (mt[(k + 1) % 624] & 0x7FFFFFFFu);
      mt[k] = mt[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1) != 0 ? 0x9908B0DFu : 0u);
    }
  }

  uint32_t next() {
    if (pos >= 624) {
      regenerate();
      pos = 0;
    }
    uint32_t y = mt[pos++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
  }
};

// The library's seeding: s1 = seed mod (2^19937 - 20027) + 2, s2 = s1^1074888996
// with the folding reduction modulo 2^19937 - 20023, s2's bit 19936 to the top
// of mt[0], its other words to mt[1..], three regenerations, pos 128. The seed
// must be below twice the first modulus.
inline MtModel seeded(const Limbs &seed) {
  const Limbs m1 = ref::sub(ref::pow2(19937), ref::from_u64(20027));
  Limbs s1 = ref::normalised(seed);
  if (ref::cmp(s1, m1) >= 0) s1 = ref::sub(s1, m1);
  s1 = ref::add(s1, ref::from_u64(2));

  auto fold = [](Limbs r) {
    while (ref::bit_length(r) > 19937)
      r = ref::add(ref::low_bits(r, 19937), ref::mul(ref::shr(r, 19937), ref::from_u64(20023)));
    return r;
  };
  const uint32_t e = 1074888996;
  Limbs s2 = s1;
  for (int bit = 29; bit >= 0; --bit) {
    s2 = fold(ref::mul(s2, s2));
    if ((e >> bit & 1) != 0) s2 = fold(ref::mul(s2, s1));
  }

  MtModel m;
  m.mt[0] = ref::test_bit(s2, 19936) ? 0x80000000u : 0;
  s2 = ref::low_bits(s2, 19936);
  for (size_t i = 0; i < s2.size(); ++i) m.mt[i + 1] = s2[i];
  for (int i = 0; i < 3; ++i) m.regenerate();
  m.pos = 128;
  return m;
}

// ---- Linear congruential generator ----

// X -> (a X + c) mod 2^m2exp from X = 1; each step yields X >> floor(m2exp/2).
struct LcModel {
  Limbs a, x{1};
  uint32_t c;
  uint32_t m2exp;

  LcModel(const Limbs &a_, uint32_t c_, uint32_t m2exp_) : a(ref::low_bits(a_, m2exp_)), c(c_), m2exp(m2exp_) {}

  Limbs step() {
    x = ref::low_bits(ref::add(ref::mul(a, x), ref::from_u64(c)), m2exp);
    return ref::shr(x, m2exp / 2);
  }
};

// The bits randget writes, as values: the steps' outputs cut to chunk =
// floor(m2exp/2) bits are summed at k * chunk (the last one cut to what is
// left of nbits); for odd m2exp the extra top bit of step k is ORed in at
// (k + 1) * chunk where that lies inside a limb and below nbits (on a limb
// boundary the next output overwrites it). Returns ceil(nbits/32) limbs.
inline Limbs lc_bits(LcModel &lc, uint64_t nbits) {
  const uint64_t chunk = lc.m2exp / 2;
  Limbs r;
  uint64_t pos = 0;
  while (pos < nbits) {
    const Limbs o = lc.step();
    const uint64_t take = std::min(chunk, nbits - pos);
    for (uint64_t i = 0; i < take; ++i)
      if (ref::test_bit(o, i)) ref::set_bit(r, pos + i);
    const uint64_t next = pos + chunk;
    if (take == chunk && lc.m2exp % 2 == 1 && next % 32 != 0 && next < nbits && ref::test_bit(o, chunk))
      ref::set_bit(r, next);
    pos = next;
  }
  r.resize((nbits + 31) / 32, 0);
  return r;
}

// The scheme table, copied from the generator's documentation.
struct SchemeRow {
  uint32_t m2exp;
  const char *a;
};
inline const std::vector<SchemeRow> scheme_rows = {
    {32, "29CF535"},
    {33, "51F666D"},
    {34, "A3D73AD"},
    {35, "147E5B85"},
    {36, "28F725C5"},
    {37, "51EE3105"},
    {38, "A3DD5CDD"},
    {39, "147AF833D"},
    {40, "28F5DA175"},
    {56, "AA7D735234C0DD"},
    {64, "BAECD515DAF0B49D"},
    {100, "292787EBD3329AD7E7575E2FD"},
    {128, "48A74F367FA7B5C8ACBB36901308FA85"},
    {156, "78A7FDDDC43611B527C3F1D760F36E5D7FC7C45"},
    {196, "41BA2E104EE34C66B3520CE706A56498DE6D44721E5E24F5"},
    {200, "4E5A24C38B981EAFE84CD9D0BEC48E83911362C114F30072C5"},
    {256, "AF66BA932AAF58A071FD8F0742A99A0C76982D648509973DB802303128A14CB5"},
};

inline Limbs from_hex(const std::string &hex) {
  Limbs r;
  uint64_t bit = 0;
  for (auto it = hex.rbegin(); it != hex.rend(); ++it, bit += 4) {
    const int d = *it <= '9' ? *it - '0' : *it - 'A' + 10;
    for (int k = 0; k < 4; ++k)
      if ((d >> k & 1) != 0) ref::set_bit(r, bit + k);
  }
  return r;
}

// ---- A scripted generator ----

// randget records every request and answers with the next scripted value
// (zero once the script runs out), cut to the requested bits.
struct Script {
  std::deque<Limbs> answers;
  std::vector<uint32_t> requests;
};

inline Script *script_of(const oxk_rand_rec *s) { return reinterpret_cast<Script *>(s->_xk_state._xk_d); }

inline void scripted_get(oxk_rand_rec *s, xk_limb_t *dest, xk_ulong_t nbits) {
  Script *sc = script_of(s);
  sc->requests.push_back(nbits);
  Limbs v;
  if (!sc->answers.empty()) {
    v = ref::low_bits(sc->answers.front(), nbits);
    sc->answers.pop_front();
  }
  v.resize((nbits + 31) / 32, 0);
  std::copy(v.begin(), v.end(), dest);
}
inline void scripted_clear(oxk_rand_rec *) {}
inline void scripted_iset(oxk_rand_rec *, const oxk_rand_rec *) {}

inline const rand_funcs scripted_funcs = {nullptr, scripted_get, scripted_clear, scripted_iset};

inline oxk_rand_rec scripted_state(Script &sc) {
  oxk_rand_rec s{};
  s._xk_state._xk_d = reinterpret_cast<xk_limb_t *>(&sc);
  s._xk_funcs = &scripted_funcs;
  return s;
}

// A state that clears itself.
class State {
 public:
  State() = default;
  ~State() {
    if (live_) __oxk_randclear(&s_);
  }
  State(const State &) = delete;
  State &operator=(const State &) = delete;
  oxk_rand_rec *get() {
    live_ = true;
    return &s_;
  }

 private:
  oxk_rand_rec s_{};
  bool live_ = false;
};

// The next n words of a state through randget.
inline std::vector<uint32_t> words(oxk_rand_rec *s, size_t n) {
  std::vector<uint32_t> w(n);
  __oxk_randget_mt(s, w.data(), static_cast<xk_ulong_t>(32 * n));
  return w;
}

}  // namespace rtest
