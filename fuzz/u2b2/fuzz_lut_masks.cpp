// The LUT-mask routines of the Caldrix logic block over random masks,
// rotation maps (with -1 and duplicate targets) and locked entries: the
// identity keeps a mask; a rotation that is a permutation keeps the number
// of set entries and is undone by its inverse; two masks whose locked
// entries conflict give the merge error, and otherwise merging in either
// order gives the same mask. Any other outcome traps.
#include <cstdint>
#include <string>

#include "diagpost.h"
#include "u2b2_xj_lab_translator_module.h"

namespace {

struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
    uint64_t next64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | next();
        return v;
    }
};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

using XJ = U2B2_XJ_LAB_TRANSLATOR_MODULE;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        return true;
    }();
    (void)quiet;
    BYTES in{data, size};
    const uint64_t mask = in.next64();

    const int identity[6] = {0, 1, 2, 3, 4, 5};
    check(XJ::rotate_lutmask(mask, identity) == mask);

    // A permutation and its inverse.
    int perm[6] = {0, 1, 2, 3, 4, 5};
    for (int i = 5; i > 0; --i) {
        const int j = static_cast<int>(in.next() % static_cast<unsigned>(i + 1));
        const int t = perm[i];
        perm[i] = perm[j];
        perm[j] = t;
    }
    int inverse[6];
    for (int i = 0; i < 6; ++i) inverse[perm[i]] = i;
    const uint64_t rotated = XJ::rotate_lutmask(mask, perm);
    check(__builtin_popcountll(rotated) == __builtin_popcountll(mask));
    check(XJ::rotate_lutmask(rotated, inverse) == mask);

    // Any map: -1 and duplicates; an answer or an internal error.
    int any[6];
    for (int& r : any) r = static_cast<int>(in.next() % 7) - 1;
    try {
        XJ::rotate_lutmask(mask, any);
        XJ::rotate_adder_lutmask(mask, any, in.next() & 1);
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    const int i = static_cast<int>(in.next() % 6), j = static_cast<int>(in.next() % 6);
    check(XJ::switch_inputs(XJ::switch_inputs(mask, i, j), i, j) == mask);

    // Two partly locked masks.
    ASM_LUTMASK a, b;
    const uint64_t locked_a = in.next64(), locked_b = in.next64(), value_b = in.next64();
    bool conflict = false;
    for (uint32_t e = 0; e < 64; ++e) {
        if ((locked_a >> e) & 1) a.set_value(e, ((mask >> e) & 1) != 0);
        if ((locked_b >> e) & 1) b.set_value(e, ((value_b >> e) & 1) != 0);
        if (((locked_a & locked_b) >> e) & 1 && (((mask ^ value_b) >> e) & 1)) conflict = true;
    }
    ASM_LUTMASK ab = a, ba = b;
    std::string error_ab, error_ba;
    try {
        ab.merge(b);
    } catch (const ERR_MSG_EXCEPTION& e) {
        error_ab = e.text();
    }
    try {
        ba.merge(a);
    } catch (const ERR_MSG_EXCEPTION& e) {
        error_ba = e.text();
    }
    if (conflict) {
        check(error_ab.find("Error in merging. Locked bit differs") != std::string::npos);
        check(error_ba.find("Error in merging. Locked bit differs") != std::string::npos);
    } else {
        check(error_ab.empty() && error_ba.empty());
        check(ab.to_mask() == ba.to_mask());
    }
    return 0;
}
