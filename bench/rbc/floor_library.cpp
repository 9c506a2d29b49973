// The floor of the accessor benchmark: a checked index over 57 rows of 160
// bytes, the same instructions as the library's accessor, in a shared
// library of its own so that it is called across libraries through the
// pointer dlsym gives, as the engine calls the accessor.
#include <cstdlib>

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
