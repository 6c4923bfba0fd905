// Number of digits of an integer in a base, and the digit and limb bounds the
// text functions size their buffers with. O(1).
//
// For b = 2^k the count is exact: ceil(t / k) for a bit length t. For other
// bases a value of t bits lies in [2^(t-1), 2^t), so its digit count
// floor(log_b x) + 1 is at most floor(t * L) + 1 with L = log 2 / log b, and
// at least floor((t - 1) * L) + 1. The estimate floor(t * K / 2^64) + 1 uses
// K = ceil(2^64 * L), a 64-bit fixed-point constant rounded up, so it is
// never below floor(t * L) + 1; and since t < 2^34, t * (K / 2^64 - L) < 2^-30
// keeps it at most one above the true count (L + 2^-30 < 1 for every base
// that is not a power of 2). The table's digits_per_bit doubles lie slightly
// below L and would, for some huge t, give one digit too few; these constants
// were computed with 600-bit integer series for log 2 and log b (log b = j log
// 2 + 2 atanh((b - 2^j) / (b + 2^j))), and no 2^64 * L lies within 2^-100 of
// an integer, so rounding up is exact.
#include "core/assert.hpp"
#include "core/record.hpp"
#include "integer/text.hpp"

namespace oxk {
namespace {

// ceil(2^64 * log 2 / log b) for every base b that is not a power of 2; 0 for
// the others.
constexpr uint64_t DIGITS_PER_BIT_CEIL[257] = {
    0,                   0,                   0,                   0xa1849cc1a9a9e94f,  // 0
    0,                   0x6e40d1a4143dcb95,  0x6308c91b702a7cf5,  0x5b3064eb3aa6d389,  // 4
    0,                   0x50c24e60d4d4f4a8,  0x4d104d427de7fbcd,  0x4a00270775914e89,  // 8
    0x4768ce0d05818e13,  0x452e53e365907bdb,  0x433cfffb4b5aae56,  0x41867711b4f85356,  // 12
    0,                   0x3ea16afd58b10967,  0x3d64598d154dc4df,  0x3c43c23018bb5564,  // 16
    0x3b3b9a42873069c8,  0x3a4898f06cf41aca,  0x39680b13582e7c19,  0x3897b2b751ae561b,  // 20
    0x37d5aed131f19c99,  0x372068d20a1ee5cb,  0x3676867e5d60de2a,  0x35d6deeb388df870,  // 24
    0x354071d61c77fa2f,  0x34b260c5671b18ad,  0x342be986572b45cd,  0x33ac61b998fbbdf3,  // 28
    0,                   0x32bfd90114c12862,  0x3251dcf6169e45f3,  0x31e8d59f180dc631,  // 32
    0x3184648db8153e7b,  0x312434e89c35dace,  0x30c7fa349460a542,  0x306f6f4c8432bc6e,  // 36
    0x301a557ffbfdd253,  0x2fc873d1fda55f3c,  0x2f799652a4e6dc4a,  0x2f2d8d8f64460aae,  // 40
    0x2ee42e164e8f53a5,  0x2e9d500984041dbe,  0x2e58cec05a6a8145,  0x2e1688743ef9104d,  // 44
    0x2dd65df7a5835990,  0x2d9832759d5369c5,  0x2d5beb38dcd1394d,  0x2d216f7943e2ba6b,  // 48
    0x2ce8a82efbb3ff2d,  0x2cb17fea7ad7e333,  0x2c7be2b0cfa1ba51,  0x2c47bddba92d7464,  // 52
    0x2c14fffcaa8b131f,  0x2be398c3a38be054,  0x2bb378e758451069,  0x2b8492108be5e5f8,  // 56
    0x2b56d6c70d55481c,  0x2b2a3a608c72ddd6,  0x2afeb0f1060c7e42,  0x2ad42f3c9aca595d,  // 60
    0,                   0x2a82193a13425884,  0x2a5a717672f66451,  0x2a33aa6e56d9c71d,  // 64
    0x2a0dbbaa3bdfcea5,  0x29e89d244eb4bfb0,  0x29c44740d7db51e7,  0x29a0b2c743b14d75,  // 68
    0x297dd8dbb7c22a2e,  0x295bb2f9285c8c1c,  0x293a3aebe2be1c93,  0x29196acc815ebda0,  // 72
    0x28f93cfb40f5c22b,  0x28d9ac1badc64118,  0x28bab310a196b479,  0x289c4cf88b77446a,  // 76
    0x287e7529fb244e92,  0x286127306a6a7a54,  0x28445ec93f792b1f,  0x282817e1038950fb,  // 80
    0x280c4e90c9ab1f46,  0x27f0ff1bc1ee87ce,  0x27d625ecf571c341,  0x27bbbf95282fcd46,  // 84
    0x27a1c8c8ddaf84db,  0x27883e5e7df3f519,  0x276f1d4c9847e90f,  0x275662a841b30192,  // 88
    0x273e0ba38d15a47c,  0x2726158c1b13cf04,  0x270e7dc9c01d8e9c,  0x26f741dd3f070d62,  // 92
    0x26e05f5f16c2159f,  0x26c9d3fe61e80599,  0x26b39d7fc6ddab09,  0x269db9bc7772a5cd,  // 96
    0x268826a13ef3fde7,  0x2672e22d9dbdbda0,  0x265dea72f169cc9a,  0x26493d93a8cb2515,  // 100
    0x2634d9c282f3ef83,  0x2620bd41d8933add,  0x260ce662ef04088b,  0x25f95385547353fe,  // 104
    0x25e60316448db8e2,  0x25d2f390152f74f6,  0x25c02379aa9ad044,  0x25ad9165f2c18908,  // 108
    0x259b3bf36735c90d,  0x258921cb955e7694,  0x257741a2ac9170b0,  0x25659a3711bc827e,  // 112
    0x25542a50f84b9c3a,  0x2542f0c20000377e,  0x2531ec64d772bd65,  0x25211c1ce2fb5a6f,  // 116
    0x25107ed5e7c3ec3c,  0x25001383bac8a745,  0x24efd921f390bce4,  0x24dfceb3a26bb204,  // 120
    0x24cff3430a0341a8,  0x24c045e15c149932,  0x24b0c5a679267ae3,  0x24a171b0b31461c9,  // 124
    0,                   0x24834b2c9d85cdff,  0x247476f924137502,  0x2465cbc00a40cec1,  // 128
    0x245748bc980e0428,  0x2448ed2f49eb0634,  0x243ab85da36e3168,  0x242ca99203ea8c19,  // 132
    0x241ec01b7cce4ea1,  0x2410fb4da9b3b0fd,  0x24035a808a0f315f,  0x23f5dd105c67ab9e,  // 136
    0x23e8825d7b05abb2,  0x23db49cc3a0866ff,  0x23ce32c4c6cfb9f6,  0x23c13cb308ab6ab8,  // 140
    0x23b4670682c0c70a,  0x23a7b13237187c8c,  0x239b1aac8ac74729,  0x238ea2ef2b24c37a,  // 144
    0x23824976f4045a27,  0x23760dc3d6e4d72a,  0x2369ef58c30bd43f,  0x235dedbb8e82aa1d,  // 148
    0x23520874dfeb1ffe,  0x23463f1019228dd8,  0x233a911b42aa9b3d,  0x232efe26f7cf33fa,  // 152
    0x232385c65381b486,  0x2318278edde1b39c,  0x230ce3187a6c2bea,  0x2301b7fd56ca21bc,  // 156
    0x22f6a5d9da38341d,  0x22ebac4c9580d8a0,  0x22e0caf633834bec,  0x22d601796a418887,  // 160
    0x22cb4f7aec6fd8b5,  0x22c0b4a15b80d83f,  0x22b630953a28f77b,  0x22abc300df54ca7d,  // 164
    0x22a16b90698da5d3,  0x229729f1b2c83dee,  0x228cfdd444992f79,  0x2282e6e94ccb8589,  // 168
    0x2278e4e392557ed0,  0x226ef7776aa7fd2a,  0x22651e5aaf5532d1,  0x225b5944b40b4695,  // 172
    0x2251a7ee3cdfcca6,  0x22480a1174e913da,  0x223e7f69e522683d,  0x223507b46b988abf,  // 176
    0x222ba2af32dbbb9f,  0x22225019a9b4d16d,  0x22190fb47b1af173,  0x220fe14186679802,  // 180
    0x2206c483d7c6b787,  0x21fdb93fa0e0ccc6,  0x21f4bf3a31bcdcab,  0x21ebd639f1d86585,  // 184
    0x21e2fe06597361a7,  0x21da3667eb0e8ccc,  0x21d17f282d1a300f,  0x21c8d811a3d3c9e2,  // 188
    0x21c040efcb50f859,  0x21b7b98f11b61c1b,  0x21af41bcd19739bb,  0x21a6d9474c81adf1,  // 192
    0x219e7ffda5ad572b,  0x219635afdcd3e46e,  0x218dfa2ec92d0644,  0x2185cd4c148e4ae3,  // 196
    0x217daeda36ad7a5d,  0x21759eac708452ff,  0x216d9c96c7d490d5,  0x2165a86e02cb358d,  // 200
    0x215dc207a3c20fe0,  0x2155e939e51e8b38,  0x214e1ddbb54cd934,  0x21465fc4b2d68f99,  // 204
    0x213eaecd2893dd61,  0x21370ace09f681c7,  0x212f73a0ef6db7cc,  0x2127e92012e25005,  // 208
    0x21206b264c4a39a8,  0x2118f98f0e52c290,  0x211194366320dc67,  0x210a3af8e926bb79,  // 212
    0x2102edb3d00e29a7,  0x20fbac44d5b6edc3,  0x20f4768a4348ad09,  0x20ed4c62ea57b1f1,  // 216
    0x20e62dae221c087b,  0x20df1a4bc4ba6526,  0x20d8121c2c9e506f,  0x20d1150031e5154a,  // 220
    0x20ca22d927d8f54e,  0x20c33b88da7c29ab,  0x20bc5ef18c233be0,  0x20b58cf5f31e4527,  // 224
    0x20aec5793770a74e,  0x20a8085ef096d531,  0x20a1558b2359c4b2,  0x209aace23fafa72f,  // 228
    0x20940e491ea988d8,  0x208d79a5006d7a48,  0x2086eedb8a3cead4,  0x20806dd2c486dcc7,  // 232
    0x2079f67119059faf,  0x2073889d50e7bf64,  0x206d243e9303d92a,  0x2066c93c62170aa9,  // 236
    0x2060777e9b0db0f7,  0x205a2eed73563033,  0x2053ef71773d7e6b,  0x204db8f388552eaa,  // 240
    0x20478b5cdbe2bb30,  0x20416696f957cfc0,  0x203b4a8bb8d356e8,  0x2035372541ab0f0e,  // 244
    0x202f2c4e08fd6dcd,  0x202929f0d04b99ea,  0x20232ff8a41b45ec,  0x201d3e50daa036dc,  // 248
    0x201754e5126d446e,  0x201173a1312ca136,  0x200b9a71625f3b14,  0x2005c94216230569,  // 252
    0,  // 256
};

// floor(a * b / 2^64) from 32-bit partial products, exact on every host.
uint64_t mul_high64(uint64_t a, uint64_t b) {
  const uint64_t mask = 0xFFFFFFFFu;
  const uint64_t al = a & mask, ah = a >> 32, bl = b & mask, bh = b >> 32;
  const uint64_t ll = al * bl, lh = al * bh, hl = ah * bl, hh = ah * bh;
  const uint64_t mid = (ll >> 32) + (lh & mask) + (hl & mask);
  return hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

}  // namespace

size_t digits_upper_bound(uint64_t bits, int base) {
  OXK_ASSERT_ALWAYS(base >= 2 && base <= 256);
  if ((base & (base - 1)) == 0) {
    const unsigned k = static_cast<unsigned>(count_trailing_zeros(static_cast<xk_limb_t>(base)));
    return static_cast<size_t>((bits + k - 1) / k);
  }
  return static_cast<size_t>(mul_high64(bits, DIGITS_PER_BIT_CEIL[base]) + 1);
}

xk_size_t limbs_for_digits(size_t digits, int base) {
  const double limbs = static_cast<double>(digits) / (__oxkn_bases[base].digits_per_bit * 32.0) + 2.0;
  // Compared in double first, so that a count no record can hold never
  // reaches an integer conversion that could overflow.
  if (limbs > static_cast<double>(RECORD_MAX_LIMBS)) record_overflow();
  return static_cast<xk_size_t>(limbs);
}

}  // namespace oxk

extern "C" size_t __oxkz_sizeinbase(const xkz_rec *z, int base) {
  const xk_size_t n = oxk::abs_size(z->_xk_size);
  if (n == 0) return 1;
  return oxk::digits_upper_bound(oxk::bit_length(z->_xk_d, n), base);
}
