// The transceiver getters and utilities on random input: every row of the
// transmitter and ATT CDR getter tables on exact-size records of random
// bytes with random flows and flags (the same answer and values twice), the
// PLL searches with random clocks, types and library answers that claim
// more values than the capacity, and random conversions between
// frequencies and data rates (the round trip keeps the value).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clockrules.h"
#include "diagpost.h"
#include "rbc_fuzz_input.h"
#include "rbc_harness.h"
#include "rbc_hssi_device.h"
#include "rbc_veltorv_hssi_util.h"
#include "rulecasts.h"
#include "timingdata.h"

using namespace rbctest;
using rbcfuzz::INPUT;

namespace {

// One getter with what is needed to build its arguments: the member kinds of its record, the
// length of its acf block, and whether it fills ranges of times or plain integers.
struct TARGET {
    GETTER getter;
    std::vector<std::string> kinds;
    std::size_t acf_bytes;
    bool ranges;
};

// Filled once by LLVMFuzzerInitialize. It must not be empty when fuzz_getter runs, because the
// pick is a remainder by its size.
std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}

// Reads the number that follows "acf " in the decision text, or 0 when the text has none. "acf 3"
// gives 3, which becomes a block of 24 bytes at 8 bytes an entry.
std::size_t acf_count(const std::string& decision) {
    const std::size_t at = decision.find("acf ");
    return at == std::string::npos ? 0 : static_cast<std::size_t>(std::stoi(decision.substr(at + 4)));
}

// The getter takes the container through an untyped pointer, so the compiler cannot catch a wrong
// VECTOR; the ranges member of the target has to choose it. Both calls start from empty containers
// and pass no connection states.
template <class VECTOR>
bool same_twice(const TARGET& t, int32_t flow, const unsigned char* record, const unsigned char* acf,
                const unsigned char* flags) {
    VECTOR a, b;
    const bool ra = t.getter(flow, record, acf, nullptr, flags, nullptr, &a);
    const bool rb = t.getter(flow, record, acf, nullptr, flags, nullptr, &b);
    return ra == rb && a == b;
}

void fuzz_getter(INPUT in) {
    const TARGET& t = targets()[in.value<uint16_t>() % targets().size()];
    const int32_t flow = in.value<int32_t>();
    std::unique_ptr<unsigned char[]> flags(new unsigned char[7]);
    for (int i = 0; i < 7; ++i) flags[i] = in.byte();
    RECORD rec(t.kinds);
    for (std::size_t i = 0; i < rec.size(); ++i) rec.data()[i] = in.byte();
    // A block of exactly the row's length, so that a memory checker can report a read past it.
    // With a length of 0 the pointer is still not null.
    std::unique_ptr<unsigned char[]> acf(new unsigned char[t.acf_bytes]);
    for (std::size_t i = 0; i < t.acf_bytes; ++i) acf[i] = in.byte();
    const bool same = t.ranges ? same_twice<RBC_LEGAL_RANGES<BIG_TIME>>(t, flow, rec.data(), acf.get(), flags.get())
                               : same_twice<RBC_LEGAL_VALUES<int32_t>>(t, flow, rec.data(), acf.get(), flags.get());
    if (!same) std::abort();
}

BIG_TIME random_time(INPUT& in) {
    const int64_t count = in.value<int64_t>() >> 3;  // the double and the results of the arithmetic still count
    // Four frequency units, three data rate units and 0, which belongs to neither kind.
    const int32_t units[] = {7, 8, 9, 10, 12, 13, 14, 0};
    return BIG_TIME(count, static_cast<BIG_TIME::TIME_UNIT>(units[in.byte() % 8]));
}

void fuzz_search(INPUT in) {
    // The order of the reads gives the input bytes their meaning; moving one changes what saved
    // inputs do.
    const BIG_TIME ref = random_time(in), out = random_time(in);
    const int32_t type = in.byte() % 4;
    // Bits 0 to 2 are the flags, bit 3 turns the scripted library answers on and bits 4 to 6
    // choose the search. 0x2B sets restrict_flag and fixed_m, scripts the library and runs case 2.
    const uint8_t switches = in.byte();
    const bool restrict_flag = switches & 1, fixed_m = switches & 2, valid = switches & 4;
    const int32_t fixed_m_value = in.value<int8_t>();
    // The library claims more values than the capacity when the script says so.
    std::vector<int64_t> values;
    const int n = in.byte() % 40;
    // The 64-bit factor widens the product before it is formed, so no 32-bit value overflows here.
    for (int i = 0; i < n; ++i) values.push_back(in.value<int32_t>() * int64_t(1000));
    // Drawn apart from n, so the claimed count can be negative, smaller than the list or far
    // larger.
    const int32_t claimed = in.value<int16_t>();
    // The scripted answers outlast a call, so they are cleared even when bit 3 is off; otherwise a
    // result would depend on the input before it.
    CLOCKRULES_FAKE::reset();
    if (switches & 8) {
        for (const char* f : {"rbc_hssi_pll_get_supported_n", "rbc_hssi_pll_get_supported_m",
                              "rbc_hssi_pll_get_supported_pfd_vco_post_scale",
                              "rbc_hssi_pll_get_supported_pd_vco_post_scale",
                              "rbc_hssi_pll_get_supported_reference_clock_frequency",
                              "rbc_hssi_pll_get_supported_output_clock_frequency"})
            CLOCKRULES_FAKE::set_result(f, 1, values, claimed);
    }
    // Each case fills at most one of the two lists and the other stays empty, so one length check
    // after the switch serves them all.
    RBC_LEGAL_VALUES<int32_t> v;
    RBC_LEGAL_RANGES<BIG_TIME> r;
    switch (switches >> 4 & 7) {
        case 0: rbc_get_supported_n_counters(&ref, &out, type, restrict_flag, &v, fixed_m, fixed_m_value); break;
        case 1: rbc_get_supported_m_counters(&ref, &out, type, fixed_m_value, 2, restrict_flag, 0, &v, fixed_m, 4); break;
        case 2: rbc_get_supported_pfd_l_counters(&ref, &out, type, fixed_m_value, restrict_flag, &v); break;
        case 3: rbc_get_supported_pd_l_counters(&ref, &out, type, 1, fixed_m_value, 2, restrict_flag, 0, &v); break;
        case 4: rbc_get_supported_reference_clock_frequencies(valid, out, type, restrict_flag, &r, fixed_m, fixed_m_value); break;
        case 5: rbc_get_supported_output_clock_frequencies(valid, ref, type, restrict_flag, &r, fixed_m, valid); break;
        case 6: rbc_get_protocol_m_counters(&ref, &out, type, fixed_m_value & 15, 2, 2, restrict_flag, &v); break;
        // Reached only for 7. The verdict in ok is not compared with anything; these calls only
        // have to end without an internal error.
        default: {
            bool ok = true;
            rbc_check_vco_post_scale_legal(&ref, &out, type, fixed_m_value, 10, 2, 1, restrict_flag, fixed_m, &ok);
            rbc_check_n_counter_legal(&ref, &out, type, fixed_m_value, &ok);
        }
    }
    // No list is longer than the candidates it came from.
    if (v.size() > 11 || r.size() > 2 * 4 * 11 * 4 * 4) std::abort();
}

void fuzz_conversion(INPUT in) {
    // The shift leaves room for the doubling below: the count stays within 2^61 either way, so hz
    // * 2 fits in 64 bits.
    const int64_t hz = in.value<int64_t>() >> 2;
    const int32_t units[] = {7, 8, 9, 10};
    const BIG_TIME f(hz, BIG_TIME::HERTZ);
    BIG_TIME shown = f;
    rbc_convert_time_unit(&shown, static_cast<BIG_TIME::TIME_UNIT>(units[in.byte() % 4]));
    BIG_TIME rate, back;
    rbc_convert_frequency_data_rate(&f, BIG_TIME::MEGABPS, &rate);
    rbc_convert_frequency_data_rate(&rate, BIG_TIME::MEGAHERTZ, &back);
    // A data rate is twice its frequency. The count is compared in base units although the rate
    // was asked for in MEGABPS: 1000000 Hz must give a count of 2000000, and converting back must
    // give the first value again.
    if (!(back == f) || rate.get_time_value() != hz * 2) std::abort();
    BIG_TIME copy;
    // Units 1 to 12 also take in targets that are neither a frequency nor a data rate. The result
    // is not checked, only that no internal error arises.
    rbc_convert_frequency_data_rate(&shown, static_cast<BIG_TIME::TIME_UNIT>(in.byte() % 12 + 1), &copy);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Static, because the getters kept in targets() point into this library and are called for
    // every later input.
    static LIBRARY rules(RBC_LIBRARY);
    static HSSI_DEVICE device;
    for (const char* table : {"/rbc_hssi_pma_tx_getters.tsv", "/rbc_veltorv_cdr_att_getters.tsv"})
        for (const RULE_ROW& r : read_rule_table(std::string(RBC_TABLE_DIR) + table))
            for (const std::string& name : r.names) {
                GETTER g = rules.getter(name);
                // A table name that the library lacks stops the run at the start instead of
                // silently narrowing what is tested.
                if (!g) std::abort();
                targets().push_back({g, r.param_kinds, 8 * acf_count(r.decision), r.element == "time_range"});
            }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte only picks the routine; the rest is the script that the routine reads.
    INPUT in{data + 1, size - 1};
    try {
        switch (data[0] % 3) {
            case 0: fuzz_getter(in); break;
            case 1: fuzz_search(in); break;
            default: fuzz_conversion(in); break;
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "internal error: %s\n", e.text().c_str());
        std::abort();  // no input may end in an internal error
    }
    return 0;
}
