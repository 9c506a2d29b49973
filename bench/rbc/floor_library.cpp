// The floors of the getters bound by name, each in a shared library of its
// own so that it is called across libraries through the pointer dlsym gives,
// as the engine calls a getter:
// - a checked index over 57 rows of 160 bytes, the same instructions as the
//   protocol-based PLL accessor;
// - the 8B/10B switch behind a getter's seven arguments with its flag and
//   valid-byte tests.
#include <cstdlib>
#include <cstring>

#include "rbc_bench_pcs_switch.h"

namespace {

struct ROW160 {
    unsigned char bytes[160];
};
ROW160 s_rows[57];

}  // namespace

extern "C" __attribute__((visibility("default"), noinline)) const void* vx_bench_checked_row(int index) {
    if (index < 0 || index >= 57) std::abort();
    return &s_rows[index];
}

extern "C" __attribute__((visibility("default"), noinline)) bool vx_bench_enc_as_getter(
    int32_t, const void* record, const void*, const void*, const unsigned char* flags, void*, void* out) {
    const unsigned char* r = static_cast<const unsigned char*>(record);
    if (flags[0] || flags[1] || !r[16]) return false;
    int32_t hint;
    std::memcpy(&hint, r, 4);
    return rbc_bench_enc_switch(hint, static_cast<RBC_BENCH_CODES*>(out));
}
