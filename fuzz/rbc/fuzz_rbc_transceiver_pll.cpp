// The hand-written CDR and LC PLL getters of Veltor V, Simbra V and Caldrix on
// random input, bound by name from legalrules as the rule engine binds them:
// records of exactly their size whose times have random counts and units
// (the frequency and data-rate units, an unknown unit and a unit of time),
// random ints, bools and valid bytes, assignment values of their declared
// count, connection-state entries empty, single or several (valid or not),
// random flags and flows, a pre-filled container of the row's element and a
// current device (with the timing limits of every PLL) of a random family or
// none. Two calls must agree; the only internal errors allowed are the
// transceiver utility's family and time-unit checks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_fuzz_input.h"
#include "rbc_getter_types.h"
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
    std::size_t acf;
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}

// The count of assignment values a hand-written row declares ("acf N").
std::size_t acf_count(const RULE_ROW& row) {
    const std::size_t at = row.decision.find("acf ");
    return at == std::string::npos ? 0 : static_cast<std::size_t>(std::stoi(row.decision.substr(at + 4)));
}

void add_table(const LIBRARY& lib, const std::string& path) {
    for (const RULE_ROW& r : read_rule_table(path))
        for (const std::string& name : r.names) {
            GETTER g = lib.getter(name);
            if (!g) std::abort();
            targets().push_back({name, g, r.param_kinds, r.element, connect_count(r), acf_count(r)});
        }
}

// A current device with the timing limits of every PLL, of a family the
// rules see: the transceiver families of the three lines and one the
// utility does not serve; or none.
struct DEVICE {
    explicit DEVICE(uint8_t pick) {
        static const int32_t k_families[] = {0, 8, 9, 17, 48, 41, 5, 9};
        const int32_t family = k_families[pick % 8];
        if (family == 0) return;
        device.emplace();
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    std::optional<HSSI_DEVICE> device;
};

using BOOL_VECTOR = std::vector<bool, MEM_STL_ALLOCATOR<bool>>;
using RANGE_VECTOR = RBC_LEGAL_RANGES<BIG_TIME>;

template <class VECTOR>
VECTOR prefilled(uint8_t pick) {
    VECTOR v;
    for (int i = 0; i < (pick & 3); ++i) v.push_back(typename VECTOR::value_type());
    return v;
}

template <class VECTOR>
bool same_twice(GETTER g, int32_t flow, const void* values, const void* acf, const void* states,
                const unsigned char* flags, uint8_t fill) {
    VECTOR a = prefilled<VECTOR>(fill), b = prefilled<VECTOR>(fill);
    const bool ra = g(flow, values, acf, states, flags, nullptr, &a);
    const bool rb = g(flow, values, acf, states, flags, nullptr, &b);
    return ra == rb && a == b;
}

// The internal errors a getter may report: the utility's family gate and
// its time-unit check of a valid, positive value, raised by the utility (an
// internal error names its source by the repository path, without extension).
bool allowed_error(const ERR_MSG_EXCEPTION& e) {
    return (e.text() == "Unsupported family type" || e.text() == "Invalid frequency time unit") &&
           e.module_tag() == "RBC" && e.file() == "db/rbc/rbc_veltorv_hssi_util";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    for (const char* table : {"/rbc_veltorv_cdr_pll_getters.tsv", "/rbc_simbrav_cdr_pll_getters.tsv",
                              "/rbc_veltorv_lc_pll_getters.tsv", "/rbc_caldrix_pll_getters.tsv"})
        add_table(rules, std::string(RBC_TABLE_DIR) + table);
    // The combined LC getter prints its missing counters on standard output.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    INPUT in{data, size};
    const TARGET& t = targets()[in.value<uint16_t>() % targets().size()];
    const int32_t flow = in.byte() & 0x80 ? in.value<int32_t>() : in.byte() % 6;
    std::unique_ptr<unsigned char[]> flags(new unsigned char[7]);
    for (int i = 0; i < 7; ++i) flags[i] = in.byte() & 1;
    const DEVICE device(in.byte());
    const uint8_t fill = in.byte();

    RECORD rec(t.kinds);
    std::vector<BIG_TIME*> times;
    for (std::size_t k = 0; k < t.kinds.size(); ++k) {
        const std::string& kind = t.kinds[k];
        if (kind.rfind("pad", 0) == 0) continue;
        if (kind == "time")
            times.push_back(new (rec.data() + rec.offset(k)) BIG_TIME(rbcfuzz::any_time(in)));
        else if (kind == "bool")
            rec.set_byte(k, in.byte() & 1);
        else
            rec.set_int(k, in.value<int32_t>());
        rec.set_valid(k, in.byte() & 1);
    }
    std::unique_ptr<RBC_ACF_VALUE[]> acf(new RBC_ACF_VALUE[t.acf]);
    for (std::size_t k = 0; k < t.acf; ++k) {
        acf[k].value = in.byte() & 0x80 ? in.value<int32_t>() : in.byte() % 80;
        acf[k].is_valid = in.byte() & 1;
    }
    std::unique_ptr<CONNECT_ENTRY[]> entries(new CONNECT_ENTRY[t.connect]);
    for (std::size_t k = 0; k < t.connect; ++k) {
        const uint8_t b = in.byte();
        entries[k].is_valid = (b & 1) != 0;
        for (int n = 0; n < ((b >> 1) & 3); ++n) entries[k].states.push_back(b >> (3 + 2 * n) & 3);
        // The feedback select tests the first state against atom and port types.
        if (b & 0x80) entries[k].states.insert(entries[k].states.begin(), in.value<uint16_t>() % 8000);
    }

    bool same = true;
    try {
        if (t.element == "time_range")
            same = same_twice<RANGE_VECTOR>(t.getter, flow, rec.data(), acf.get(), entries.get(), flags.get(), fill);
        else if (t.element == "bool")
            same = same_twice<BOOL_VECTOR>(t.getter, flow, rec.data(), acf.get(), entries.get(), flags.get(), fill);
        else
            same = same_twice<ENUM_VECTOR>(t.getter, flow, rec.data(), acf.get(), entries.get(), flags.get(), fill);
    } catch (const ERR_MSG_EXCEPTION& e) {
        same = allowed_error(e);
        if (!same) std::fprintf(stderr, "internal error \"%s\" (%s:%d)\n", e.text().c_str(), e.file().c_str(), e.line());
    }
    for (BIG_TIME* time : times) time->~BIG_TIME();
    if (!same) {
        std::fprintf(stderr, "%s\n", t.name.c_str());
        std::abort();
    }
    return 0;
}
