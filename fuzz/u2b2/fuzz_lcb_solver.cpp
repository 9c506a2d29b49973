// The LAB control-block solver over random LABs: up to twelve registers at
// random places, each control port absent, undriven or on one of five
// drivers, global or inverted at random, and a few LUTs. A solve either
// succeeds, with every register's clock input routed from a LAB clock
// output, or stops with one of the solver's own texts.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "diagpost.h"
#include "u2b2/u2b2_lcb_test_support.h"

namespace {
// Decodes the fuzz bytes into one LAB, solves it once and judges the outcome. BYTES yields zeros
// once the input ends, so input of any length, even empty, describes a complete LAB. Registers go
// in first, then LUTs, and the LAB is bound before the solver runs. A stop must match known_texts,
// while a success is checked register by register against the routed clock connections.
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

// Compared whole, not as substrings, so a solver text with any other wording aborts the run until
// it is listed here.
const std::set<std::string>& known_texts() {
    static const std::set<std::string> texts = {"Too many clock/enable signals",
                                                "Too many asynchronous clear signals",
                                                "Too many synchronous clear signals",
                                                "Too many sload/sclr signals",
                                                "There was a deterministic failure",
                                                "LCB solver could not find a legal solution",
                                                "ff != -1",
                                                "lut != -1",
                                                "ale < 10"};
    return texts;
}

int port_source(unsigned byte) {
    const unsigned v = byte % 8;
    return v == 0 ? 0 : v == 1 ? -1 : static_cast<int>(v) - 1;  // 0 absent, -1 undriven, 1..6
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        ready = true;
    }
    BYTES in{data, size};
    lcbtest::LAB_RECORD lab;
    static const int kRegisterSlots[4] = {1, 2, 4, 5};
    const unsigned registers = in.next() % 13;
    std::set<int> used;
    for (unsigned i = 0; i < registers; ++i) {
        const unsigned where = in.next();
        // Mostly register slots; now and then any place, even outside the LAB.
        int z = (where & 0x80) ? static_cast<int>(where % 64) : 6 * static_cast<int>((where >> 2) % 10) +
                                                                    kRegisterSlots[where & 3];
        // A taken place is dropped before its port bytes are read, so those bytes go to the next
        // element and the ids keep a gap.
        if (!used.insert(z).second) continue;
        lcbtest::FF f{z};
        const char* const letters[] = {"", "c", "a", "ca"};
        f.clk = port_source(in.next());
        f.ena = port_source(in.next());
        f.aclr = port_source(in.next());
        f.sclr = port_source(in.next());
        f.sload = port_source(in.next());
        // Bits 0-1 choose the global letters, 2-4 the inverted ones and 5-6 the pulse: 45 gives
        // "c", "s" and 1.
        const unsigned flags = in.next();
        f.global = letters[flags & 3];
        static const char* const inverted[] = {"", "a", "l", "s", "e", "al", "as", "ls"};
        f.inverted = inverted[(flags >> 2) & 7];
        f.pulse = static_cast<int>((flags >> 5) & 3);
        // At most twelve registers are added, so their ids 100 to 111 stay clear of the LUT ids
        // from 200; the final check tells them apart by that range.
        lab.add(100 + i, f);
    }
    const unsigned luts = in.next() % 3;
    for (unsigned i = 0; i < luts; ++i) {
        const unsigned where = in.next();
        const int z = (where & 0x80) ? static_cast<int>(where % 64) : 6 * static_cast<int>((where >> 1) % 10) + 3 * (where & 1);
        if (!used.insert(z).second) continue;
        lab.add(200 + i, lcbtest::LUT{z, static_cast<int>(in.next() % 3) == 0 ? -2 : 0});
    }
    lab.bind();
    try {
        U2B2_XJ_LAB_LCB_SOLVER solver;
        if (!solver.solve_lcb(lab.cfg.get())) std::abort();
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!known_texts().count(e.text())) {
            std::fprintf(stderr, "unexpected internal error: %s\n", e.text().c_str());
            std::abort();
        }
        return 0;
    }
    for (auto it = lab.cfg->begin(); it != lab.cfg->end(); ++it) {
        if (*it < 100 || *it >= 200) continue;  // registers only
        const int ale = lab.cfg->get_location(*it, false).get_z() / 6;
        bool clocked = false;
        for (int k = 0; k < 3; ++k) {
            // Both ends must carry the same k, and one routed pair is enough: a register at z 22
            // needs lab_clk0_clk to ale3_clkin_0, or the pair for 1 or 2.
            const std::string out = "lab_clk" + std::to_string(k) + "_clk";
            const std::string in_port = "ale" + std::to_string(ale) + "_clkin_" + std::to_string(k);
            clocked = clocked || lab.routed(out.c_str(), in_port.c_str());
        }
        if (!clocked) std::abort();
    }
    return 0;
}
