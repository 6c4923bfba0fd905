// The Mersenne Twister MT19937 (period 2^19937 - 1, 623-dimensional
// equidistribution) with the library's own seeding: the seed is scrambled by
// a modular power before it fills the state, so that nearby seeds give
// unrelated states.
#include <algorithm>
#include <cstring>

#include "random/random.hpp"

namespace {

// Keeps a generator as one block of limbs, the MT_N state words plus a read position at index
// MT_POS, hung on the state record's limb pointer. An initialiser or a copy allocates the block
// and picks an operation table; seeding rewrites the words of an existing block and never
// allocates. Drawing bits tempers words from the position upward and regenerates the whole block
// in place once the position reaches MT_N. Regeneration leaves the position alone, so whoever
// triggers it must set the position afterwards.
constexpr int MT_M = 397;
constexpr xk_limb_t MATRIX_A = 0x9908B0DF;
// The two masks are complementary: twist joins the top bit of one word to the low 31 bits of the
// next. Seeding uses UPPER_MASK as well, to place the one seed bit that goes into mt[0].
constexpr xk_limb_t UPPER_MASK = 0x80000000;
constexpr xk_limb_t LOWER_MASK = 0x7FFFFFFF;

// The state of the seed 5489 (the seeding below, warm-up included), which
// every unseeded state starts from, with pos = 128. The random tests derive
// it again from the seeding.
constexpr xk_limb_t default_state[oxk::MT_N] = {
    0xD247B233, 0x9E5AA8F1, 0x0FFA981B, 0x9DCB0980, 0x74200F2B, 0xA576D044,
    0xE9F05ADF, 0x1538BFF5, 0x59818BBF, 0xCF9E58D8, 0x09FCE032, 0x6A1C663F,
    0x5116E78A, 0x69B3E0FA, 0x6D92D665, 0xD0A8BE98, 0xF669B734, 0x41AC1B68,
    0x630423F1, 0x4B8D6B8A, 0xC2C46DD7, 0x5680747D, 0x43703E8F, 0x3B6103D2,
    0x49E5EB3F, 0xCBDAB4C1, 0x9C988E23, 0x747BEE0B, 0x9111E329, 0x9F031B5A,
    0xECCA71B9, 0x2AFE4EF8, 0x8421C7ED, 0xAC89AFF1, 0xAED90DF3, 0x2DD74F01,
    0x14906A13, 0x75873FA9, 0xFF83F877, 0x5028A0C9, 0x11B4C41D, 0x7CAEDBC4,
    0x8672D0A7, 0x48A7C109, 0x8320E59F, 0xBC0B3D5F, 0x75A30886, 0xF9E0D128,
    0x41AF7580, 0x239BB94D, 0xC67A3C81, 0x74EEBD6E, 0xBC02B53C, 0x727EA449,
    0x6B8A2806, 0x5853B0DA, 0xBDE032F4, 0xCE234885, 0x320D6145, 0x48CC053F,
    0x00DBC4D2, 0xD55A2397, 0xE1059B6F, 0x1C3E05D1, 0x09657C64, 0xD07CB661,
    0x6E982E34, 0x6DD1D777, 0xEDED1071, 0xD79DFD65, 0xF816DDCE, 0xB6FAF1E4,
    0x1C771074, 0x311835BD, 0x18F952F7, 0xF8F40350, 0x4ECED354, 0x7C8AC12B,
    0x31A9994D, 0x4FD47747, 0xDC227A23, 0x6DFAFDDF, 0x6796E748, 0x0C6F634F,
    0xF992FA1D, 0x4CF670C9, 0x067DFD31, 0xA7A3E1A5, 0x8CD7D9DF, 0x972CCB34,
    0x67C82156, 0xD548F6A8, 0x045CEC21, 0xF3240BFB, 0xDEF656A7, 0x43DE08C5,
    0xDAD1F92F, 0x3726C56B, 0x1409F19A, 0x942FD147, 0xB926749C, 0xADDC31B8,
    0x53D0D869, 0xD1BA52FE, 0x6722DF8C, 0x22D95A74, 0x7DC1B52A, 0x1DEC6FD5,
    0x7262874D, 0x0A725DC9, 0xE6A8193D, 0xA052835A, 0xDC9AD928, 0xE59EBB90,
    0x70DBA9FF, 0xD612749D, 0x5A5A638C, 0x6086EC37, 0x2A579709, 0x1449EA3A,
    0xBC8E3C06, 0x2F900666, 0xFBE74FD1, 0x6B35B911, 0xF8335008, 0xEF1E979D,
    0x738AB29D, 0xA2DC0FDC, 0x7696305D, 0xF5429DAC, 0x8C41813B, 0x8073E02E,
    0xBEF83CCD, 0x7B50A95A, 0x05EE5862, 0x00829ECE, 0x8CA1958C, 0xBE4EA2E2,
    0x4293BB73, 0x656F7B23, 0x417316D8, 0x4467D7CF, 0x2200E63B, 0x109050C8,
    0x814CBE47, 0x36B1D4A8, 0x36AF9305, 0x308327B3, 0xEBCD7344, 0xA738DE27,
    0x5A10C399, 0x4142371D, 0x64A18528, 0x0B31E8B2, 0x641057B9, 0x6AFC363B,
    0x108AD953, 0x9D4DA234, 0x0C2D9159, 0x1C8A1A1F, 0x310C66BA, 0x87AA1070,
    0xDAC832FF, 0x0A433422, 0x7AF15812, 0x2D8D9BD0, 0x995A25E9, 0x25326CAC,
    0xA34384DB, 0x4C8421CC, 0x4F0315EC, 0x29E8649E, 0xA7732D6F, 0x2E94D3E3,
    0x7D98A340, 0x397C4D74, 0x659DB4DE, 0x747D4E9A, 0xD9DB8435, 0x4659DBE9,
    0x313E6DC5, 0x29D104DC, 0x9F226CBA, 0x452F18B0, 0xD0BC5068, 0x844CA299,
    0x782B294E, 0x4AE2EB7B, 0xA4C475F8, 0x70A81311, 0x4B3E8BCC, 0x7E20D4BA,
    0xABCA33C9, 0x57BE2960, 0x44F9B419, 0x2E567746, 0x72EB757A, 0x102CC0E8,
    0xB07F32B9, 0xD0DABD59, 0xBA85AD6B, 0xF3E20667, 0x98D77D81, 0x197AFA47,
    0x518EE9AC, 0xE10CE5A2, 0x01CF2C2A, 0xD3A3AF3D, 0x16DDFD65, 0x669232F8,
    0x1C50A301, 0xB93D9151, 0x9354D3F4, 0x847D79D0, 0xD5FE2EC6, 0x1F7B0610,
    0xFA6B90A5, 0xC5879041, 0x2E7DC05E, 0x423F1F32, 0xEF623DDB, 0x49C13280,
    0x98714E92, 0xC7B6E4AD, 0xC4318466, 0x0737F312, 0x4D3C003F, 0x9ACC1F1F,
    0x5F1C926D, 0x085FA771, 0x185A83A2, 0xF9AA159D, 0x0B0B0132, 0xF98E7A43,
    0xCD9EBDBE, 0x0190CB29, 0x10D93FB6, 0x3B8A4D97, 0x66A65A41, 0xE43E766F,
    0x77BE3C41, 0xB9686364, 0xCB36994D, 0x6846A287, 0x567E77F7, 0x36178DD8,
    0xBDE6B1F2, 0xB6EFDC64, 0x82950324, 0x42053F47, 0xC09BE51C, 0x0942D762,
    0x35F92C7F, 0x367DEC61, 0x6EE3D983, 0xDBAAF78A, 0x265D2C47, 0x8EB4BF5C,
    0x33B232D7, 0xB0137E77, 0x373C39A7, 0x8D2B2E76, 0xC7510F01, 0x50F9E032,
    0x7B1FDDDB, 0x724C2AAE, 0xB10ECB31, 0xCCA3D1B8, 0x7F0BCF10, 0x4254BBBD,
    0xE3F93B97, 0x2305039B, 0x53120E22, 0x1A2F3B9A, 0x0FDDBD97, 0x0118561E,
    0x0A798E13, 0x9E0B3ACD, 0xDB6C9F15, 0xF512D0A2, 0x9E8C3A28, 0xEE2184AE,
    0x0051EC2F, 0x2432F74F, 0xB0AA66EA, 0x55128D88, 0xF7D83A38, 0x4DAE8E82,
    0x3FDC98D6, 0x5F0BD341, 0x7244BE1D, 0xC7B48E78, 0x2D473053, 0x43892E20,
    0xBA0F1F2A, 0x524D4895, 0x2E10BCB1, 0x4C372D81, 0x5C3E50CD, 0xCF61CC2E,
    0x931709AB, 0x81B3AEFC, 0x39E9405E, 0x7FFE108C, 0x4FBB3FF8, 0x06ABE450,
    0x7F5BF51E, 0xA4E3CDFD, 0xDB0F6C6F, 0x159A1227, 0x3B9FED55, 0xD20B6F7F,
    0xFBE9CC83, 0x64856619, 0xBF52B8AF, 0x9D7006B0, 0x71165BC6, 0xAE324AEE,
    0x29D27F2C, 0x794C2086, 0x74445CE2, 0x782915CC, 0xD4CE6886, 0x3289AE7C,
    0x53DEF297, 0x4185F7ED, 0x88B72400, 0x3C09DC11, 0xBCE3AAB6, 0x6A75934A,
    0xB267E399, 0x000DF1BF, 0x193BA5E2, 0xFA3E1977, 0x179E14F6, 0x1EEDE298,
    0x691F0B06, 0xB84F78AC, 0xC1C15316, 0xFFFF3AD6, 0x0B457383, 0x518CD612,
    0x05A00F3E, 0xD5B7D275, 0x4C5ECCD7, 0xE02CD0BE, 0x5558E9F2, 0x0C89BBF0,
    0xA3D96227, 0x2832D2B2, 0xF667B897, 0xD4556554, 0xF9D2F01F, 0xFA1E3FAE,
    0x52C2E1EE, 0xE5451F31, 0x7E849729, 0xDABDB67A, 0x54BF5E7E, 0xF831C271,
    0x5F1A17E3, 0x9D140AFE, 0x92741C47, 0x48CFABCE, 0x9CBBE477, 0x9C3EE57F,
    0xB07D4C39, 0xCC21BCE2, 0x697708B1, 0x58DA2A6B, 0x2370DB16, 0x6E641948,
    0xACC5BD52, 0x868F24CC, 0xCA1DB0F5, 0x4CADA492, 0x3F443E54, 0xC4A4D5E9,
    0xF00AD670, 0xE93C86E0, 0xFE90651A, 0xDDE532A3, 0xA66458DF, 0xAB7D7151,
    0x0E2E775F, 0xC9109F99, 0x8D96D59F, 0x73CEF14C, 0xC74E88E9, 0x02712DC0,
    0x04F41735, 0x2E5914A2, 0x59F4B2FB, 0x0287FC83, 0x80BC0343, 0xF6B32559,
    0xC74178D4, 0xF1D99123, 0x383CCC07, 0xACC0637D, 0x0863A548, 0xA6FCAC85,
    0x2A13EFF0, 0xAF2EEDB1, 0x41E72750, 0xE0C6B342, 0x5DA22B46, 0x635559E0,
    0xD2EA40AC, 0x10AA98C0, 0x19096497, 0x112C542B, 0x2C85040C, 0xA868E7D0,
    0x6E260188, 0xF596D390, 0xC3BB5D7A, 0x7A2AA937, 0xDFD15032, 0x6780AE3B,
    0xDB5F9CD8, 0x8BD266B0, 0x7744AF12, 0xB463B1B0, 0x589629C9, 0xE30DBC6E,
    0x880F5569, 0x209E6E16, 0x9DECA50C, 0x02987A57, 0xBED3EA57, 0xD3A678AA,
    0x70DD030D, 0x0CFD9C5D, 0x92A18E99, 0xF5740619, 0x7F6F0A7D, 0x134CAF9A,
    0x70F5BAE4, 0x23DCA7B5, 0x4D788FCD, 0xC7F07847, 0xBCF77DA1, 0x9071D568,
    0xFC627EA1, 0xAE004B77, 0x66B54BCB, 0x7EF2DAAC, 0xDCD5AC30, 0xB9BDF730,
    0x505A97A7, 0x9D881FD3, 0xADB796CC, 0x94A1D202, 0x97535D7F, 0x31EC20C0,
    0xB1887A98, 0xC1475069, 0xA6F73AF3, 0x71E4E067, 0x46A569DE, 0xD2ADE430,
    0x6F0762C7, 0xF50876F4, 0x53510542, 0x03741C3E, 0x53502224, 0xD8E54D60,
    0x3C44AB1A, 0x34972B46, 0x74BFA89D, 0xD7D768E0, 0x37E605DC, 0xE13D1BDF,
    0x5051C421, 0xB9E057BE, 0xB717A14C, 0xA1730C43, 0xB99638BE, 0xB5D5F36D,
    0xE960D9EA, 0x6B1388D3, 0xECB6D3B6, 0xBDBE8B83, 0x2E29AFC5, 0x764D71EC,
    0x4B8F4F43, 0xC21DDC00, 0xA63F657F, 0x82678130, 0xDBF535AC, 0xA594FC58,
    0x942686BC, 0xBD9B657B, 0x4A0F9B61, 0x44FF184F, 0x38E10A2F, 0x61910626,
    0x5E247636, 0x7106D137, 0xC62802F0, 0xBD1D1F00, 0x7CC0DCB2, 0xED634909,
    0xDC13B24E, 0x9799C499, 0xD77E3D6A, 0x14773B68, 0x967A4FB7, 0x35EECFB1,
    0x2A5110B8, 0xE2F0AF94, 0x9D09DEA5, 0x20255D27, 0x5771D34B, 0xE1089EE4,
    0x246F330B, 0x8F7CAEE5, 0xD3064712, 0x75CAFBEE, 0xB94F7028, 0xED953666,
    0x5D1975B4, 0x5AF81271, 0x13BE2025, 0x85194659, 0x30805331, 0xEC9D46C0,
    0xBC027C36, 0x2AF84188, 0xC2141B80, 0xC02B1E4A, 0x04D36177, 0xFC50E9D7,
    0x39CE79DA, 0x917E0A00, 0xEF7A0BF4, 0xA98BD8D1, 0x19424DD2, 0x9439DF1F,
    0xC42AF746, 0xADDBE83E, 0x85221F0D, 0x45563E90, 0x9095EC52, 0x77887B25,
    0x8AE46064, 0xBD43B71A, 0xBB541956, 0x7366CF9D, 0xEE8E1737, 0xB5A727C9,
    0x5076B3E7, 0xFC70BACA, 0xCE135B75, 0xC4E91AA3, 0xF0341911, 0x53430C3F,
    0x886B0824, 0x6BB5B8B7, 0x33E21254, 0xF193B456, 0x5B09617F, 0x215FFF50,
    0x48D97EF1, 0x356479AB, 0x6EA9DDC4, 0x0D352746, 0xA2F5CE43, 0xB226A1B3,
    0x1329EA3C, 0x7A337CC2, 0xB5CCE13D, 0x563E3B5B, 0x534E8E8F, 0x561399C9,
    0xE1596392, 0xB0F03125, 0x4586645B, 0x1F371847, 0x94EAABD1, 0x41F97EDD,
    0xE3E5A39B, 0x71C774E2, 0x507296F4, 0x5960133B, 0x7852C494, 0x3F5B2691,
    0xA3F87774, 0x5A7AF89E, 0x17DA3F28, 0xE9D9516D, 0xFCC1C1D5, 0xE4618628,
    0x04081047, 0xD8E4DB5F, 0xDC380416, 0x8C4933E2, 0x95074D53, 0xB1B0032D,
    0xCC8102EA, 0x71641243, 0x98D6EB6A, 0x90FEC945, 0xA0914345, 0x6FAB037D,
    0x70F49C4D, 0x05BF5B0E, 0x927AAF7F, 0xA1940F61, 0xFEE0756F, 0xF815369F,
    0x5C00253B, 0xF2B9762F, 0x4AEB3CCC, 0x1069F386, 0xFBA4E7B9, 0x70332665,
    0x6BCA810E, 0x85AB8058, 0xAE4B2B2F, 0x9D120712, 0xBEE8EACB, 0x776A1112
};

// One recurrence step, without a branch: 0u - (y & 1) is all ones for odd y and zero for even y,
// so MATRIX_A is XORed in only when the bit shifted out was 1. For y = 5 the result is far ^ 2 ^
// MATRIX_A, for y = 4 it is far ^ 2.
inline xk_limb_t twist(xk_limb_t hi, xk_limb_t lo, xk_limb_t far) {
  const xk_limb_t y = (hi & UPPER_MASK) | (lo & LOWER_MASK);
  return far ^ (y >> 1) ^ ((0u - (y & 1)) & MATRIX_A);
}

// Works on a copy of the word. The state must keep the untempered value, because the recurrence in
// twist runs on raw words. The order of the four steps matters, as each takes the result of the
// one before.
inline xk_limb_t temper(xk_limb_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680;
  y ^= (y << 15) & 0xEFC60000;
  return y ^ (y >> 18);
}

// s^e mod 2^19937 - 20023 for the scrambling, reduced by folding: while
// r >= 2^19937, r := (r mod 2^19937) + 20023 (r >> 19937). The result is
// below 2^19937, not necessarily below the modulus.
void fold(xkz_rec *r, xkz_rec *hi) {
  // 2^19937 is congruent to 20023 for this modulus, so a round keeps the residue while shrinking
  // r. Three rounds suffice for a product of two values below 2^19937: the first leaves r below
  // 20024 · 2^19937, the second below 2^19937 + 20023², and if that still has 19938 bits, the
  // third has hi = 1 and a small remainder.
  while (__oxkz_sizeinbase(r, 2) > 19937) {
    // The high part has to be taken out before the next line truncates r in place.
    __oxkz_tdiv_q_2exp(hi, r, 19937);
    __oxkz_tdiv_r_2exp(r, r, 19937);
    __oxkz_addmul_ui(r, hi, 20023);
  }
}

// mt := the state of the seed: s1 = (seed mod 2^19937 - 20027) + 2,
// s2 = s1^1074888996 folded as above by left-to-right binary powering; bit
// 19936 of s2 becomes the top bit of mt[0], the rest of s2 fills mt[1..]
// least significant word first; then 2000 words of warm-up (three
// regenerations and pos = 128).
void randseed_mt(oxk_rand_rec *state, const xkz_rec *seed) {
  // The set bits are 30, 20, 16, 15, 8, 5 and 2, which makes 30 squarings and 6 multiplications by
  // s1 in the loop below.
  constexpr xk_ulong_t exponent = 0x40118124;
  xkz_rec mod, s1, s2, hi;
  __oxkz_inits(&mod, &s1, &s2, &hi, static_cast<xkz_rec *>(nullptr));

  // This modulus, with 20027, is smaller by 4 than the one fold reduces by, with 20023. A residue
  // from 0 to 2^19937 - 20028 becomes s1 from 2 to 2^19937 - 20026, so s1 is never 0, 1 or -1
  // modulo the folding modulus, values that the power would send to 0 or 1 whatever the seed.
  __oxkz_set_ui(&mod, 1);
  __oxkz_mul_2exp(&mod, &mod, 19937);
  __oxkz_sub_ui(&mod, &mod, 20027);
  __oxkz_mod(&s1, seed, &mod);
  __oxkz_add_ui(&s1, &s1, 2);

  // Starting from s1 accounts for the exponent's top bit, 30, which is why the loop begins at bit
  // 29.
  __oxkz_set(&s2, &s1);
  for (xk_ulong_t bit = 0x20000000; bit != 0; bit >>= 1) {
    __oxkz_mul(&s2, &s2, &s2);
    // Folding after every product keeps both factors of the next one below 2^19937, so no
    // intermediate value exceeds 39874 bits.
    fold(&s2, &hi);
    if ((exponent & bit) != 0) {
      __oxkz_mul(&s2, &s2, &s1);
      fold(&s2, &hi);
    }
  }

  xk_limb_t *mt = state->_xk_state._xk_d;
  // The 19937 bits of s2 split into 1 + 623 · 32. The low 31 bits of mt[0] can stay zero, since
  // the first regeneration reads only the top bit of the old mt[0].
  mt[0] = __oxkz_tstbit(&s2, 19936) ? UPPER_MASK : 0;
  // The bit must be cleared before the export: left set, it would need a 624th word, and mt + 1
  // has room for only 623.
  __oxkz_clrbit(&s2, 19936);
  size_t count = 0;
  // Order -1 puts the least significant word first; the words are 4 bytes in native byte order
  // with no bits skipped.
  __oxkz_export(mt + 1, &count, -1, 4, 0, 0, &s2);
  // The export writes no leading zero words, so count can fall short of 623. The rest must be
  // cleared, or words left from earlier use of the block would make the same seed give different
  // output. With count = 620 this clears the 3 words mt[621..623].
  std::memset(mt + 1 + count, 0, (oxk::MT_N - 1 - count) * sizeof(xk_limb_t));

  // 2000 = 3 · 624 + 128 counts the seeded words themselves as the first 624. The first word drawn
  // is therefore number 128 of the third regenerated block, and 496 words remain before the next
  // regeneration.
  for (int i = 0; i < 3; ++i) __oxk_mt_recalc_buffer(mt);
  mt[oxk::MT_POS] = 128;
  __oxkz_clears(&mod, &s1, &s2, &hi, static_cast<xkz_rec *>(nullptr));
}

// The words and the position come back uninitialised, and the caller must fill both before any
// draw. The record's former limb pointer is overwritten without being freed. _xk_alloc records the
// block's size in limbs, from which __oxk_randclear_mt works out the byte count to free.
xk_limb_t *new_mt_state(oxk_rand_rec *state, const rand_funcs *funcs) {
  auto *mt = static_cast<xk_limb_t *>((*__oxk_allocate_func)(oxk::MT_STATE_LIMBS * sizeof(xk_limb_t)));
  state->_xk_state._xk_d = mt;
  state->_xk_state._xk_alloc = oxk::MT_STATE_LIMBS;
  state->_xk_state._xk_size = 0;
  state->_xk_funcs = funcs;
  return mt;
}

}  // namespace

namespace oxk {

const rand_funcs Mersenne_Twister_Generator = {randseed_mt, __oxk_randget_mt, __oxk_randclear_mt,
                                               __oxk_randiset_mt};
// The seed slot is null, so it must be tested before a call through it; the other three operations
// are the same as in the seedable table.
const rand_funcs Mersenne_Twister_Generator_Noseed = {nullptr, __oxk_randget_mt, __oxk_randclear_mt,
                                                      __oxk_randiset_mt};

}  // namespace oxk

extern "C" {

// The standard MT19937 regeneration, in index order and in place: words
// 0..226 take mt[i + 397], words 227..622 the new mt[i - 227], word 623
// mt[396] and the new mt[0].
void __oxk_mt_recalc_buffer(xk_limb_t *mt) {
  int i = 0;
  // Index order matters: mt[i + 1] must still be the old word when mt[i] is replaced. The last
  // pass, i = 226, reads mt[623] as its far word.
  for (; i < oxk::MT_N - MT_M; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + MT_M]);
  // The far index has wrapped: i = 227 reads mt[0] and i = 622 reads mt[395], both already
  // regenerated.
  for (; i < oxk::MT_N - 1; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + MT_M - oxk::MT_N]);
  mt[oxk::MT_N - 1] = twist(mt[oxk::MT_N - 1], mt[0], mt[MT_M - 1]);
}

// One tempered state word per limb, regenerating the state whenever pos has
// run past its end; a partial last limb takes the low bits of one more word.
void __oxk_randget_mt(oxk_rand_rec *state, xk_limb_t *dest, xk_ulong_t nbits) {
  xk_limb_t *mt = state->_xk_state._xk_d;
  // A position equal to MT_N means the block is used up. Regeneration waits until another word is
  // really needed, so a draw may end with that value stored.
  xk_limb_t pos = mt[oxk::MT_POS];
  // For nbits = 100 and pos = 622, whole is 3: a run of 2 words empties the block, a regeneration
  // follows, a run of 1 word leaves pos = 1, and the last 4 bits come from mt[1], leaving pos = 2.
  const xk_ulong_t whole = nbits / 32;
  xk_ulong_t i = 0;
  while (i < whole) {
    if (pos >= static_cast<xk_limb_t>(oxk::MT_N)) {
      __oxk_mt_recalc_buffer(mt);
      pos = 0;
    }
    // Invariant: dest[0..i) written, mt[pos..] not yet tempered.
    const xk_ulong_t run = std::min<xk_ulong_t>(whole - i, oxk::MT_N - pos);
    for (xk_ulong_t k = 0; k < run; ++k) dest[i + k] = temper(mt[pos + k]);
    i += run;
    pos += run;
  }
  if (nbits % 32 != 0) {
    // The loop above can stop with the block just used up, so the check is needed again here.
    if (pos >= static_cast<xk_limb_t>(oxk::MT_N)) {
      __oxk_mt_recalc_buffer(mt);
      pos = 0;
    }
    // The unused high bits of this word are dropped, not kept for the next call: two draws of 16
    // bits consume two words, one draw of 32 bits only one. The shift count is 1 to 31 here, so
    // the mask is well defined.
    dest[whole] = temper(mt[pos++]) & ((xk_limb_t{1} << (nbits % 32)) - 1);
  }
  // The position lives in a local during the draw; without this store the next call would repeat
  // the same words.
  mt[oxk::MT_POS] = pos;
}

// The record keeps its old pointer afterwards, so it must be initialised again before further use.
void __oxk_randclear_mt(oxk_rand_rec *state) {
  (*__oxk_free_func)(state->_xk_state._xk_d, static_cast<size_t>(state->_xk_state._xk_alloc) * sizeof(xk_limb_t));
}

// The copy has no seed operation, whatever src's table is.
void __oxk_randiset_mt(oxk_rand_rec *dst, const oxk_rand_rec *src) {
  // dst and src must be different records, since this call replaces dst's limb pointer before
  // src's is read.
  xk_limb_t *mt = new_mt_state(dst, &oxk::Mersenne_Twister_Generator_Noseed);
  // The position is copied along with the words, so both generators continue with the same
  // sequence from here, independently of each other.
  std::memcpy(mt, src->_xk_state._xk_d, oxk::MT_STATE_LIMBS * sizeof(xk_limb_t));
}

void __oxk_randinit_mt_noseed(oxk_rand_rec *state) {
  xk_limb_t *mt = new_mt_state(state, &oxk::Mersenne_Twister_Generator_Noseed);
  std::memcpy(mt, default_state, sizeof default_state);
  // default_state covers only the MT_N words, so the position has to be set separately.
  mt[oxk::MT_POS] = 128;
}

void __oxk_randinit_mt(oxk_rand_rec *state) {
  __oxk_randinit_mt_noseed(state);
  // This must follow the call above, which installs the table without a seed operation. Until it
  // is seeded, the generator yields the same sequence as the unseedable one.
  state->_xk_funcs = &oxk::Mersenne_Twister_Generator;
}

}  // extern "C"
