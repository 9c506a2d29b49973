// The QVR clock-divider, transceiver-PLL, CMU, hard-IP and PMA getters and the
// Harpex PMA checks on random input: every row of their tables and every
// hand-written getter (the Veltor II GX ones in their five-argument form),
// bound by name from legalrules, with records of exactly their size (the
// hand-written getters' from their member lists in rbc_hand_records.tsv; random
// times, codes and valid bytes; lane patterns real vectors of random size),
// random flags and flows, a pre-filled container and a current device of a
// random family with random timing limits, or none. Two calls must agree;
// the only internal errors allowed are the listed ones.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_fuzz_device.h"
#include "rbc_fuzz_input.h"
#include "rbc_getter_types.h"
#include "rbc_hand_records.h"
#include "rbc_harness.h"
#include "rulecasts.h"
#include "timingdata.h"

using namespace rbctest;
using rbcfuzz::INPUT;

// The elements of the pre-filled containers beyond the shared ones: ranges
// of data rates, lane patterns of up to eight lanes, ports.
template <>
std::pair<BIG_TIME, BIG_TIME> rbcfuzz::item<std::pair<BIG_TIME, BIG_TIME>>(uint8_t b) {
    return {BIG_TIME(b, BIG_TIME::MEGABPS), BIG_TIME(b * 100, BIG_TIME::MEGABPS)};
}
template <>
VTL_BOOL_VECTOR rbcfuzz::item<VTL_BOOL_VECTOR>(uint8_t b) {
    VTL_BOOL_VECTOR v;
    v.resize(b % 9, false);
    return v;
}
template <>
PORT_RECORD rbcfuzz::item<PORT_RECORD>(uint8_t b) {
    return {b & 3, 720, 9224, -1};
}

namespace {

enum class KIND { CODES, UNSIGNED, BOOLS, TIME_RANGES, INT_RANGES, PATTERNS, PORTS };

struct TARGET {
    std::string name;
    void* symbol;
    std::size_t size;   // the record's length (the second record's for the five-argument form)
    KIND kind;
    bool five;          // the five-argument form
    bool lanes;         // a bit pattern at byte 0 of the record
    std::size_t first;  // the five-argument form's first record
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}


const char* const k_tables[] = {"rbc_qvr_hssi_clock_divider_getters.tsv", "rbc_qvr_hssi_pll_getters.tsv",
                                "rbc_qvr_hssi_cmu_getters.tsv",           "rbc_qvr_hssi_pcie_hip_getters.tsv",
                                "rbc_qvr_hssi_pma_getters.tsv",           "rbc_harpex_hssi_pma_getters.tsv"};

KIND hand_kind(const std::string& element) {
    if (element == "unsigned") return KIND::UNSIGNED;
    if (element == "bools") return KIND::BOOLS;
    if (element == "time_ranges") return KIND::TIME_RANGES;
    if (element == "int_ranges") return KIND::INT_RANGES;
    if (element == "patterns") return KIND::PATTERNS;
    return KIND::CODES;
}

KIND kind_of(const std::string& element) {
    if (element == "bool") return KIND::BOOLS;
    if (element == "unsigned") return KIND::UNSIGNED;
    if (element == "range") return KIND::INT_RANGES;
    if (element == "ATOM_PORT_DEST") return KIND::PORTS;
    return KIND::CODES;
}

// A class row's record length from its members by byte position.
std::size_t class_record_size(const std::string& params) {
    if (params == "-") return 0;
    std::size_t size = 0;
    for (const std::string& m : split(params, ", ")) {
        const std::size_t digits = m.find_first_of("0123456789");
        size = std::max(size, std::stoul(m.substr(digits)) + (m[0] == 'w' ? 4 : 1));
    }
    return size;
}

// The internal errors the getters and the utilities they call may end in.
bool allowed_error(const std::string& text) {
    static const char* const k_allowed[] = {
        "Unsupported CGA_ENUM_DIVIDER_TYPE", "dev_device != NULL", "Unsupported protocol hint",
        "Unsupported OCT value", "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X1",
        "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4", "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X8",
        "protocol_hint != CDB_CDR_PROTOCOL_HINT_SONET"};
    for (const char* a : k_allowed)
        if (text == a) return true;
    return false;
}

// A current device of a random family with random limits of the PLL types'
// timing nodes, or none.
struct DEVICE {
    DEVICE(uint8_t pick, INPUT& in) : current(family_of(pick), pick & 8, &timing) {
        if (!current.present() || !(pick & 16)) return;
        for (int32_t node : {218, 219, 220, 221, 222, 223, 224}) {
            const int32_t nodes[DTM_NODE_COUNT] = {20, node, 0, 0, 0, 0, 0, 0, 0, 0};
            for (int32_t id : {493, 494, 498, 499, 500, 501, 503, 504}) {
                const uint8_t b = in.byte();
                const int32_t v = (b & 0x80) ? in.value<int32_t>() : static_cast<int32_t>(b) * 50;
                timing.set_micro_node_delay(static_cast<DTM_ENUM>(id), nodes, v);
            }
        }
    }
    static int32_t family_of(uint8_t pick) {
        static const int32_t k_families[] = {0, 7, 32, 42, 50, 44, 46, 47};
        return k_families[pick % 8];
    }
    DTM_TIMING_INFO timing;  // before the device, which points at it
    rbcfuzz::CURRENT_DEVICE current;
};

bool same(const RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>& a, const RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::string(a[i].to_string().c_str()) != b[i].to_string().c_str()) return false;
    return true;
}
template <class V>
bool same(const V& a, const V& b) {
    return a == b;
}

// Both calls start from the same pre-filled container and must agree.
template <class VECTOR>
bool same_twice(const TARGET& t, int32_t flow, const unsigned char* first, const unsigned char* record,
                const unsigned char* flags, INPUT& in) {
    const VECTOR before = rbcfuzz::prefilled<VECTOR>(in);
    VECTOR a = before, b = before;
    bool ra, rb;
    if (t.five) {
        const GETTER5 g(t.symbol);
        ra = g(first, record, nullptr, flags, &a);
        rb = g(first, record, nullptr, flags, &b);
    } else {
        const GETTER g(t.symbol);
        std::unique_ptr<unsigned char[]> empty(new unsigned char[0]);
        ra = g(flow, record, empty.get(), empty.get(), flags, nullptr, &a);
        rb = g(flow, record, empty.get(), empty.get(), flags, nullptr, &b);
    }
    return ra == rb && same(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    for (const char* table : k_tables) {
        std::ifstream in(std::string(RBC_TABLE_DIR) + "/" + table);
        if (!in) std::abort();
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::vector<std::string> c = split(line, "\t");
            if (n == 1 || c.size() != 7) continue;
            for (const std::string& name : split(c[0], ", ")) {
                void* s = rules.symbol(name);
                if (!s) std::abort();
                targets().push_back({name, s, class_record_size(c[3]), kind_of(c[2]), false, false, 0});
            }
        }
    }
    for (const rbctest::HAND_RECORD& h : rbctest::hand_records()) {
        void* s = rules.symbol(h.name);
        if (!s) {
            std::fprintf(stderr, "no export %s\n", h.name.c_str());
            std::abort();
        }
        targets().push_back({h.name, s, h.size, hand_kind(h.element), h.five, h.lanes, h.first});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    INPUT in{data, size};
    const unsigned low = in.byte(), high = in.byte();
    const TARGET& t = targets()[(low | high << 8) % targets().size()];
    const uint8_t mode = in.byte();
    const int32_t flow = in.byte() % 7;
    const DEVICE device(in.byte(), in);
    std::unique_ptr<unsigned char[]> flags(new unsigned char[7]);
    for (int i = 0; i < 7; ++i) flags[i] = (mode & 1) ? in.byte() : (in.byte() % 4 == 0);
    // Records of exactly their size; with mode bit 1 the aligned words are
    // small (codes, hints, settings) and the other bytes mostly 0 or 1.
    auto fill = [&](std::size_t n) {
        std::unique_ptr<unsigned char[]> r(new unsigned char[n ? n : 1]);
        for (std::size_t i = 0; i < n; ++i) {
            const uint8_t b = in.byte();
            r[i] = !(mode & 2) ? b : i % 4 == 0 ? b % 70 : (b & 0x80) ? (b & 1) : 0;
        }
        return r;
    };
    std::unique_ptr<unsigned char[]> first = fill(t.first), record = fill(t.size);
    // A lane pattern is a real vector: its words live here while the calls run.
    VTL_BOOL_VECTOR lanes;
    if (t.lanes) {
        const uint8_t bits = in.byte();
        lanes.resize(bits % 10, false);
        for (uint32_t i = 0; i < lanes.size(); ++i)
            if (in.byte() & 1) lanes.set(i);
        std::memcpy(record.get(), &lanes, sizeof lanes);
    }
    try {
        bool agree = true;
        const unsigned char* f = first.get();
        const unsigned char* r = record.get();
        switch (t.kind) {
            case KIND::CODES: agree = same_twice<RBC_LEGAL_VALUES<int32_t>>(t, flow, f, r, flags.get(), in); break;
            case KIND::UNSIGNED: agree = same_twice<RBC_LEGAL_VALUES<uint32_t>>(t, flow, f, r, flags.get(), in); break;
            case KIND::BOOLS: agree = same_twice<RBC_LEGAL_VALUES<bool>>(t, flow, f, r, flags.get(), in); break;
            case KIND::TIME_RANGES:
                agree = same_twice<RBC_LEGAL_RANGES<BIG_TIME>>(t, flow, f, r, flags.get(), in);
                break;
            case KIND::INT_RANGES: agree = same_twice<RBC_LEGAL_RANGES<int32_t>>(t, flow, f, r, flags.get(), in); break;
            case KIND::PATTERNS:
                agree = same_twice<RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>>(t, flow, f, r, flags.get(), in);
                break;
            case KIND::PORTS: agree = same_twice<PORT_VECTOR>(t, flow, f, r, flags.get(), in); break;
        }
        if (!agree) {
            std::fprintf(stderr, "%s answered two calls apart\n", t.name.c_str());
            std::abort();
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!allowed_error(e.text())) {
            std::fprintf(stderr, "%s: internal error: %s (%s:%d)\n", t.name.c_str(), e.text().c_str(),
                         e.file().c_str(), e.line());
            std::abort();
        }
    }
    return 0;
}
