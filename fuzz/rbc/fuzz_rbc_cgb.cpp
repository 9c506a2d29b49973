// The transmit clock generation block getters of Veltor V and Simbra V and
// the Caldrix PLL searches on random input.
// Getters: every name of the getter table, bound by name as the rule engine
// binds them, on records of exactly their row's size (random ints, bools,
// times of random counts and units, random valid bytes), connection-state
// entries the harness builds (valid or not, none to three states), random
// flows and flags and a pre-filled container of the row's element. No input
// ends in an internal error, two calls agree, and a false answer leaves the
// container as it was (but for the rules that append while false).
// Searches: random clocks and types, library answers that claim more values
// than the capacity, with or without a current device: no internal error, no
// list longer than its candidates, no frequency answered twice.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "clockrules.h"
#include "diagpost.h"
#include "rbc_caldrix_hssi_util.h"
#include "rbc_fuzz_input.h"
#include "rbc_harness.h"
#include "rbc_hssi_device.h"
#include "rulecasts.h"

using namespace rbctest;
using rbcfuzz::INPUT;

namespace {

struct TARGET {
    std::string name;
    GETTER getter;
    std::vector<std::string> kinds;
    std::string element;
    std::size_t connect;
    bool appends_while_false;
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}

// Mostly a small value (so that the rules' branches are reached), now and
// then any int.
int32_t small_or_any(INPUT& in) {
    const uint8_t pick = in.byte();
    return pick & 0x80 ? in.value<int32_t>() : static_cast<int32_t>(pick % 64) - 4;
}

template <class ELEMENT>
using OUT = std::vector<ELEMENT, MEM_STL_ALLOCATOR<ELEMENT>>;

template <class ELEMENT>
bool call_twice(const TARGET& t, int32_t flow, const void* record, const void* states, const unsigned char* flags,
                const ELEMENT& marker, uint8_t fill) {
    const OUT<ELEMENT> start(fill % 3, marker);
    OUT<ELEMENT> a = start, b = start;
    const bool ra = t.getter(flow, record, nullptr, states, flags, nullptr, &a);
    const bool rb = t.getter(flow, record, nullptr, states, flags, nullptr, &b);
    if (ra != rb || a != b) return false;
    return ra || t.appends_while_false || a == start;
}

void fuzz_getter(INPUT in) {
    const TARGET& t = targets()[in.value<uint16_t>() % targets().size()];
    const uint8_t flow_pick = in.byte();
    const int32_t flow = flow_pick & 0x80 ? in.value<int32_t>() : flow_pick % 6;
    std::unique_ptr<unsigned char[]> flags(new unsigned char[7]);
    const uint8_t raw_flags = in.byte();
    for (int i = 0; i < 7; ++i) {
        const uint8_t b = in.byte();
        flags[i] = raw_flags & 1 ? b : b & 1;
    }
    const uint8_t fill = in.byte();

    RECORD rec(t.kinds);
    std::vector<BIG_TIME*> times;
    for (std::size_t k = 0; k < t.kinds.size(); ++k) {
        const std::string& kind = t.kinds[k];
        if (kind == "time")
            times.push_back(new (rec.data() + rec.offset(k)) BIG_TIME(rbcfuzz::any_time(in)));
        else if (kind == "bool")
            rec.set_byte(k, in.byte());
        else
            rec.set_int(k, small_or_any(in));
        rec.set_valid(k, in.byte() & 1);
    }
    std::vector<CONNECT_ENTRY> entries(t.connect);
    for (CONNECT_ENTRY& e : entries) {
        const uint8_t b = in.byte();
        e.is_valid = (b & 7) != 0;
        for (int n = 0; n < ((b >> 3) & 3); ++n) e.states.push_back(in.byte() % 5);
    }
    const void* states = entries.empty() ? nullptr : entries.data();

    bool same = true;
    try {
        if (t.element == "ATOM_PORT_SRC" || t.element == "ATOM_PORT_DEST")
            same = call_twice(t, flow, rec.data(), states, flags.get(), PORT_RECORD{9, 9, 9, 9}, fill);
        else if (t.element == "time")
            same = call_twice(t, flow, rec.data(), states, flags.get(), BIG_TIME(), fill);
        else if (t.element == "bool")
            same = call_twice(t, flow, rec.data(), states, flags.get(), true, fill);
        else
            same = call_twice<int32_t>(t, flow, rec.data(), states, flags.get(), -7, fill);
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "internal error \"%s\" (%s:%d)\n", e.text().c_str(), e.file().c_str(), e.line());
        same = false;
    }
    for (BIG_TIME* time : times) time->~BIG_TIME();
    if (!same) {
        std::fprintf(stderr, "%s\n", t.name.c_str());
        std::abort();
    }
}

// A current device with the fixture timing limits, of a family with a
// protocol table (Veltor V, Simbra V, QVR) or without (Caldrix); or none.
struct DEVICE {
    explicit DEVICE(uint8_t pick) {
        static const int32_t k_families[] = {0, 41, 9, 48, 7};
        const int32_t family = k_families[pick % 5];
        if (family == 0) return;
        device.emplace();
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    std::optional<HSSI_DEVICE> device;
};

bool no_range_twice(const RBC_LEGAL_RANGES<BIG_TIME>& r) {
    for (std::size_t i = 0; i < r.size(); ++i)
        for (std::size_t j = i + 1; j < r.size(); ++j)
            if (r[i] == r[j]) return false;
    return true;
}

void fuzz_search(INPUT in) {
    const BIG_TIME ref = rbcfuzz::any_time(in), out = rbcfuzz::any_time(in);
    const RBC_HSSI_PLL_TYPE type = static_cast<RBC_HSSI_PLL_TYPE>(in.byte() % 5) - 1;
    const uint8_t switches = in.byte();
    const bool restrict_flag = switches & 1, fixed_m = switches & 2, valid = switches & 4;
    const int32_t k = small_or_any(in);
    const DEVICE device(in.byte());
    // The library claims more values than the capacity when the script says so.
    std::vector<int64_t> values;
    const int n = in.byte() % 40;
    for (int i = 0; i < n; ++i) values.push_back(in.value<int64_t>() >> (in.byte() % 64));
    const int32_t claimed = in.value<int32_t>();
    const int answer = in.byte() % 3;
    CLOCKRULES_FAKE::reset();
    if (switches & 8)
        for (const char* f : {"rbc_xj_hssi_pll_get_supported_n", "rbc_xj_hssi_pll_get_supported_m",
                              "rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale",
                              "rbc_xj_hssi_pll_get_supported_pd_vco_post_scale",
                              "rbc_xj_hssi_pll_get_supported_reference_clock_frequency",
                              "rbc_xj_hssi_pll_get_supported_output_clock_frequency",
                              "rbc_xj_hssi_pll_check_n_is_legal", "rbc_xj_hssi_pll_check_vco_post_scale_is_legal"})
            CLOCKRULES_FAKE::set_result(f, answer, values, claimed);
    RBC_LEGAL_VALUES<int32_t> v;
    RBC_LEGAL_RANGES<BIG_TIME> r;
    std::size_t longest = 0;
    bool ok = true;
    try {
        switch (switches >> 4) {
            case 0:
                rbc_caldrix_get_supported_n_counters(&ref, &out, type, restrict_flag, &v, fixed_m, k);
                longest = 31;
                break;
            case 1:
                rbc_caldrix_get_supported_pfd_l_counters(&ref, &out, type, k, restrict_flag, &v);
                longest = 5;
                break;
            case 2:
                rbc_caldrix_get_supported_m_counters(&ref, &out, type, k, 2, restrict_flag, valid, &v, fixed_m, k);
                longest = 32;
                break;
            case 3:
                rbc_caldrix_get_supported_pd_l_counters(&ref, &out, type, 1, k, 2, restrict_flag, valid, &v);
                longest = 5;
                break;
            case 4:
                rbc_caldrix_get_supported_reference_clock_frequencies(valid, out, type, restrict_flag, &r, fixed_m, k);
                break;
            case 5:
                rbc_caldrix_get_supported_output_clock_frequencies(valid, ref, type, restrict_flag, &r, fixed_m, k & 1);
                break;
            case 6: rbc_caldrix_check_n_counter_legal(&ref, &out, type, k, &ok); break;
            case 7:
                rbc_caldrix_check_vco_post_scale_legal(&ref, &out, type, k, 10, 2, 1, restrict_flag, valid, &ok);
                break;
            // The protocol lookups: the rows of a table family (at most one
            // answer a row), each through both checks.
            case 8:
                rbc_caldrix_get_protocol_n_counters(&ref, &out, type, k & 15, &v);
                longest = 136;
                break;
            case 9:
                rbc_caldrix_get_protocol_pfd_l_counters(&ref, &out, type, k & 15, k >> 4, &v);
                longest = 136;
                break;
            case 10:
                rbc_caldrix_get_protocol_m_counters(&ref, &out, type, k & 15, 1, 2, valid, &v);
                longest = 136;
                break;
            case 11:
                rbc_caldrix_get_protocol_pd_l_counters(&ref, &out, type, k & 15, 1, k >> 4, 2, valid, &v);
                longest = 136;
                break;
            default: {
                // The PFD maximum is a timing limit: a 32-bit count of MHz.
                const BIG_TIME pfd_max(static_cast<int64_t>(k), BIG_TIME::MEGAHERTZ);
                RBC_LEGAL_VALUES<int32_t> nl;
                rbc_caldrix_get_n_counter_candidates(&ref, &out, &pfd_max, type, &nl, fixed_m);
                if (nl.size() > 31) std::abort();
                rbc_caldrix_get_pfd_l_counter_candidates(&out, type, false, &v, false);
                longest = 5;
            }
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        // A PLL type outside CMU, CDR and ATX is the callers' fault.
        if (e.text() == "Unsupported pll type" && (type < 0 || type > 2)) return;
        throw;
    }
    if (v.size() > longest) std::abort();
    // The output clock search asked for both forms gives each range as a
    // frequency and as a data rate; in one form no range comes twice.
    const bool both_forms = (switches >> 4) == 5 && fixed_m == static_cast<bool>(k & 1);
    if (!both_forms && !no_range_twice(r)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    for (const RULE_ROW& r : read_rule_table(std::string(RBC_TABLE_DIR) + "/rbc_cgb_getters.tsv"))
        for (const std::string& name : r.names) {
            GETTER g = rules.getter(name);
            if (!g) std::abort();
            // The data rates append their value while false, and so do the
            // Simbra V 8G width modes.
            const bool appends = name.find("_data_rate_") != std::string::npos ||
                                 name.find("simbrav_hssi_pma_tx_cgb_mode_8g") != std::string::npos;
            targets().push_back({name, g, r.param_kinds, r.element, connect_count(r), appends});
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    INPUT in{data + 1, size - 1};
    try {
        if (data[0] & 1)
            fuzz_search(in);
        else
            fuzz_getter(in);
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "internal error: %s (%s:%d)\n", e.text().c_str(), e.file().c_str(), e.line());
        std::abort();  // no input may end in an internal error
    }
    return 0;
}
