// Exported constants and process-wide settings.
#include "oxken.h"

extern "C" {

const char *const __oxk_version = "5.0.0";
const int __oxk_bits_per_limb = 32;
const int __oxk_0 = 0;
int __oxk_junk = 0;
int __oxk_default_fp_limb_precision = 3;

}  // extern "C"
